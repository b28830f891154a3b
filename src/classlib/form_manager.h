// The form: a window over one record of the table it updates, run under a request.
//
//   insert  the buffer is cleared and primeFields() fills the new record before the window
//           shows; "Aceptar" completes: the row is inserted.
//   change  the caller left the record in the buffer; the form remembers a copy. "Aceptar"
//           completes: the row is updated. Closing any other way puts the copy back.
//   delete  the user confirms ("¿Confirma que desea borrar este registro?", caption "Borrar",
//           Yes/No, No by default, so that Enter never deletes); the row is deleted and the
//           form answers completed without showing the window for input.
//   view    the title is "View Record"; nothing is saved: "Aceptar" only closes (cancelled),
//           child calls are refused (cancelled), and the record is put back as it was.
// Any other request is refused: cancelled, with no window.
//
// Completion (takeCompleted): the screen values are taken; a value that does not parse, or a
// required field (shown and enabled) that holds nothing, is named to the user, gets the focus
// and the form stays open. Then validate() (the procedure's own checks) and write(). A write
// the database refuses is reported through the error object and the form stays open with the
// user's data; on success the form closes with completed. Every message names the field or the
// record as the user knows it, under the window's title (classlib/standard_messages.h).
//
// Under change, a row that another user changed or deleted since the form started is not
// written over: the save is refused and told. Deletes and changes of key columns go through
// the table's relations (classlib/relations.h): what cascades goes too, what refuses is told.
#pragma once

#include <string>
#include <vector>

#include "classlib/record_copy.h"
#include "classlib/window_manager.h"
#include "db/table.h"

namespace classlib {

class FormManager : public WindowManager {
 public:
  FormManager(std::string title, db::Table& table);

  db::Table& table() { return table_; }
  bool viewOnly() const { return request() == request::kView; }

  // Registers "?OK" and "?Cancel" as the ok and cancel controls unless the procedure set
  // others, then prepares the record for the request (see above).
  Level init() override;
  Level takeAccepted(rt::ControlId control) override;
  Level takeCompleted() override;
  bool refusesChildCalls() const override { return viewOnly(); }
  // Puts the remembered record back unless the form completed.
  Level kill() override;
  ErrorObject& errorObject() override;

  // The procedure's checks before the record is written. Notify keeps the form open (the
  // check has told the user why); Fatal ends the procedure.
  virtual Level validate() { return Level::Benign; }
  // Writes the buffer for the request: insert, update or (delete) remove.
  virtual db::Status write();

 protected:
  // The first required field the user can reach that holds nothing; kNoControl when none.
  rt::ControlId missingRequired() const;

 private:
  Level confirmDelete();
  // What a failed write was doing, for the error status.
  std::string writeContext() const;
  // Tells the user why the write failed, in their words, under the window's title; a duplicate
  // key names the fields that hold it and focuses the first.
  void tellWriteFailure(const db::Status& status);
  // The fields on the window ("Item 0001") of the unique key the buffer clashes on.
  std::vector<std::string> clashingFields(rt::ControlId& first);
  // Whether the stored row is still the one read when the form started (change).
  bool rowAsRead();

  db::Table& table_;
  RecordCopy saved_;
  bool watched_ = false;  // the stored row matched the buffer when the form started
  std::string refusal_;   // why a relation refused the last write
};

}  // namespace classlib
