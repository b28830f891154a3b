// SlcARTGSAP: "Quien Suministra Articulos". The articles of the user's warehouse with their
// stock on hand and period balance, the suppliers of the highlighted article's supply group,
// and the contacts of the highlighted supplier.
#include <cmath>

#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/queries/catalog_reads.h"
#include "pavrq/queries/queries.h"
#include "runtime/expr/binding_table.h"

namespace pavrq {

namespace {

// ----- The declaration. -----

struct Vars {
  // These three buffers form a chain: the supplier range reads ART.UPG and the contact range reads
  // GSAP.IDTERCERO. Each lower list therefore depends on the record the list above it left in its
  // buffer.
  gxdata::ART_Table& ART;
  gxdata::GSAP_Table& GSAP;
  gxdata::PROT_Table& PROT;
};
using Kind = core::SpecKind;
using core::kRestricted;
constexpr auto kRight = rt::Justify::Right;

constexpr const char* kArticles = "?Browse:1";
constexpr const char* kSuppliers = "?List";
constexpr const char* kContacts = "?List:2";

// The lists cascade through .follows: articles, then suppliers, then contacts. Each .range equals
// the number of fields its prime function sets, 3 for suppliers and 1 for contacts. The group
// "Upg" spans columns 5 and 6 counted from 1, ART:UPG and GSA:DESCRIPCION, so its numbers move if
// a column is inserted before them. Contacts alone leave .headerSort unset.
const core::Declaration<Vars> kSlcARTGSAP{
    .identity = {.exportName = "PAVRQ:SLCARTGSAP",
                 .procedureName = "Pavrq:SlcARTGSAP",
                 .title = "Quien Suministra Articulos",
                 .run = SlcARTGSAP},
    .controls = core::concat<core::ControlDecl<Vars>>({
        queries::catalog::articleSearchControls<Vars>("Articulo:"),
        {
            {Kind::List, kArticles},
            {Kind::Button, "?Select:2", "&Seleccionar", "", "", "", {}, kRestricted},
            {Kind::Group, "?Group:1", "Proveedores Que lo Suministran"},
            {Kind::List, kSuppliers, "", "", "", "?Group:1"},
            {Kind::Group, "?Group:2", "Contactos"},
            {Kind::List, kContacts, "", "", "", "?Group:2"},
            {Kind::Button, "?Close", "Salir", "", "", "", {}, kRestricted},
            {Kind::Button, "?Help", "Ayuda", "", "", "", {}, kRestricted},
        },
    }),
    .lists =
        {
            {
                .use = kArticles,
                .table = [](Vars& v) -> db::Table& { return v.ART; },
                .columns = {{"Articulo", "@s16", 16, "ART:ARTICULO"},
                            {"Descripción", "@s60", 60, "ART:DESCRIPCION"},
                            {"Cantidad Inicial", "@n12.2", 16, "SAI:Q_INICIAL", kRight},
                            {"Existencia", "@n-17.2", 17, "LOC:EXIST", kRight},
                            {"Grupo", "@s2", 5, "ART:UPG"},
                            {"Descripcion", "@s30", 30, "GSA:DESCRIPCION"},
                            {"Existencia Periodo", "@n12.2", 18, "SAI:EXIST", kRight},
                            {"Costo", "@n14.2", 14, "SAI:COSTO", kRight},
                            {"Bodega", "@s2", 6, "ART:BODEGA"},
                            {"", "@n10", 0, "ART:CNSART", kRight},
                            {"", "@s20", 0, "ART:COMPANIA"}},
                .groups = {{"Upg", 5, 6}},
                .buttons = {"", "", "", "?Select:2"},
                .orders = queries::catalog::articleOrders(),
                .range = 2,
                .prime = queries::catalog::primeUsersArticles<Vars>,
                .headerSort = true,
            },
            {
                .use = kSuppliers,
                .table = [](Vars& v) -> db::Table& { return v.GSAP; },
                .columns = {{"Proveedor", "@s10", 10, "GSAP:IDTERCERO"},
                            {"Razón Social", "@s60", 60, "PRO:RAZONSOCIAL"},
                            {"Teléfono", "@s35", 35, "PRO:TELEFONOS"},
                            {"Dirección", "@s10", 10, "PRO:DIRECCION"},
                            {"", "@s20", 0, "GSAP:COMPANIA"},
                            {"", "@s2", 0, "GSAP:BODEGA"},
                            {"", "@s4", 0, "GSAP:UPG"}},
                .orders = {{"GSAPLLAVE", classlib::LocatorKind::Step, "GSAP:IDTERCERO"}},
                // The suppliers of the highlighted article's group.
                .range = 3,
                .prime =
                    [](Vars& v) {
                      // Company and warehouse come from the user's globals, and only the group
                      // comes from the article. With .range = 3, leaving out one of these
                      // assignments would select by whatever value the buffer still held.
                      v.GSAP.COMPANIA = GLO::CIAUSR;
                      v.GSAP.BODEGA = GLO::BODEGA;
                      // This is the link to the list above: the value is read from the ART buffer
                      // when the function runs, so the article's record must already be there.
                      v.GSAP.UPG = v.ART.UPG;
                    },
                .follows = kArticles,
                .headerSort = true,
            },
            {
                .use = kContacts,
                .table = [](Vars& v) -> db::Table& { return v.PROT; },
                .columns = {{"Nombre", "@s35", 35, "PROT:NOMBRE"},
                            {"Teléfono del usuario", "@s12", 20, "PROT:TELEFONO"},
                            {"Email", "@s40", 40, "PROT:EMAIL"},
                            {"Sexo", "@s1", 4, "PROT:SEXO"},
                            {"Dirección del usuario", "@s30", 30, "PROT:DIRECCION"}},
                .orders = {{"PROTLLAVE1", classlib::LocatorKind::Step, "PROT:IDCONTACTO"}},
                // The highlighted supplier's contacts.
                .range = 1,
                .prime = [](Vars& v) { v.PROT.IDTERCERO = v.GSAP.IDTERCERO; },
                .follows = kSuppliers,
            },
        },
    .restrictable = {"?Select:2", "?ART:ARTICULO", "?Help", "?Close", "?ART:DESCRIPCION"},
};
// It is built from kSlcARTGSAP and so has to follow it in the file, as initialization goes from
// top to bottom.
const core::Registration kRegistered(kSlcARTGSAP);

// ----- The procedure. -----

class SlcARTGSAPWindow : public core::Declared<classlib::WindowManager, Vars> {
 public:
  // The braces follow the field order of Vars. GSA and PRO are kept only as members, since no
  // control binding, table function or range in the declaration uses them; they just supply
  // columns to the row fillers.
  SlcARTGSAPWindow()
      : Declared(kSlcARTGSAP, {gxdata::ART(), gxdata::GSAP(), gxdata::PROT()}),
        ART_(gxdata::ART()),
        GSA_(gxdata::GSA()),
        GSAP_(gxdata::GSAP()),
        PRO_(gxdata::PRO()) {}

  // Both views get their related tables and fillers before the base setup is called. The contacts
  // view needs none of this, because its columns all come from PROT itself.
  classlib::Level setup() override {
    // The binding holds the address of exist_, so fillArticle only has to assign the member for
    // the row to show the new figure.
    articleNames_.bind("loc:exist", &exist_);
    classlib::BrowseView& articles = view(kArticles);
    articles.setNames(&articleNames_);
    articles.addRowValue("LOC:EXIST");
    articles.addRelated(GSA_);
    // SAI is registered here because three columns show its fields, though no statement in this
    // class reads it directly: stockOnHand leaves the record there.
    articles.addRelated(gxdata::SAI());
    articles.setFillRow([this] { fillArticle(); });

    classlib::BrowseView& suppliers = view(kSuppliers);
    suppliers.addRelated(PRO_);
    // Each supplier row looks up its own PRO record by the supplier id in GSAP. Clearing first
    // leaves only that id set in the record before the read, and readOrClear keeps a supplier that
    // is not found from showing the previous row's name.
    suppliers.setFillRow([this] {
      PRO_.clear();
      PRO_.IDTERCERO = GSAP_.IDTERCERO;
      queries::catalog::readOrClear(PRO_, PRO_.PROLLAVE);
    });
    return Declared::setup();
  }

 private:
  // The group's description and this month's stock; the stock check leaves the balance row it
  // read in the SAI buffer, which the three balance columns show.
  void fillArticle() {
    // Clearing comes before the key fields are set, since doing it afterwards would wipe them. All
    // three fields are needed to pick one group: the same group code may exist under another
    // company or warehouse.
    GSA_.clear();
    GSA_.COMPANIA = GLO::CIAUSR;
    GSA_.BODEGA = GLO::BODEGA;
    GSA_.UPG = ART_.UPG;
    queries::catalog::readOrClear(GSA_, GSA_.GSALLAVE);
    // The stock is rounded to two decimals by scaling: 12.3456 becomes 1234.56, rounds to 1235 and
    // gives 12.35. The call also has the side effect of loading SAI, so it must run for each row
    // even if the stock column were dropped.
    exist_ =
        std::round(queries::catalog::stockOnHand(ART_.BODEGA.view(), ART_.ARTICULO.view()) * 100) /
        100;
  }

  gxdata::ART_Table& ART_;
  gxdata::GSA_Table& GSA_;
  gxdata::GSAP_Table& GSAP_;
  gxdata::PRO_Table& PRO_;
  double exist_ = 0;  // LOC:EXIST of the article row being filled
  rt::expr::BindingTable articleNames_;
};

}  // namespace

// The window object lives only for this call, and the addresses bound in setup with it. The table
// buffers are shared and outlast it.
void SlcARTGSAP() {
  SlcARTGSAPWindow w;
  w.runProcedure();
}

}  // namespace pavrq
