/*
 * Turns status codes of the table layer into Spanish text for the user. A failed write goes
 * through writeFailureMessage, which words the conflicts a user can act on itself, passes a
 * duplicate key to duplicateKeyMessage and wraps the errorText of other codes in a general
 * sentence. The functions keep no state, so they can be called in any order.
 */
#include "classlib/standard_messages.h"

namespace classlib {

std::string errorText(db::Code code) {
  switch (code) {
    case db::Code::Ok:
      return "Sin error";
    case db::Code::NotFound:
      return "Registro no encontrado";
    case db::Code::EndOfData:
      return "Fin de los datos";
    case db::Code::DuplicateKey:
      return "Clave duplicada";
    case db::Code::LockTimeout:
      return "Tiempo de espera agotado: otro usuario tiene ocupada la tabla";
    case db::Code::SqlError:
      return "Error de SQL";
    case db::Code::NoConnection:
      return "Sin conexión con la base de datos";
    case db::Code::BadRequest:
      return "Operación no válida";
  }
  // Reached only by a value that has no case above.
  return "Error de la base de datos";
}

std::string writeFailureMessage(const db::Status& status, bool deleting) {
  switch (status.code()) {
    case db::Code::NotFound:
      // The row read is no longer there as it was: another user changed or deleted it.
      return deleting ? "Otro usuario ya borró este registro."
                      : "Otro usuario cambió o borró este registro mientras usted lo tenía "
                        "abierto; no se guardó. Cierre la ventana y ábralo de nuevo para ver sus "
                        "datos actuales.";
    case db::Code::LockTimeout:
      return deleting ? "Otro usuario está guardando estos datos en este momento. Espere un poco "
                        "y vuelva a borrar el registro."
                      : "Otro usuario está guardando estos datos en este momento. Espere un poco "
                        "y acepte de nuevo.";
    case db::Code::DuplicateKey:
      // No field names are at hand here, so the empty list gives the general sentence, the same
      // for a save and a delete.
      return duplicateKeyMessage({});
    // A failed save with SqlError gives "No se pudo guardar el registro (Error de SQL)." Call this
    // only after a failure: Ok would also be worded as one.
    default:
      return std::string(deleting ? "No se pudo borrar el registro ("
                                  : "No se pudo guardar el registro (") +
             errorText(status.code()) + ").";
  }
}

std::string duplicateKeyMessage(const std::vector<std::string>& fields) {
  if (fields.empty()) return "Ya existe un registro con esos datos.";
  std::string named;
  for (size_t i = 0; i < fields.size(); ++i) {
    // Three fields A, B and C become "A, B y C"; two become "A y B".
    if (i > 0) named += i + 1 == fields.size() ? " y " : ", ";
    named += fields[i];
  }
  return "Ya existe un registro con " + named +
         (fields.size() == 1 ? ". Escriba otro valor." : ". Escriba otros valores.");
}

}  // namespace classlib
