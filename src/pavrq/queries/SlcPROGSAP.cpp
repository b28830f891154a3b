// SlcPROGSAP: "Grupos de Articulos que Suministra". For the supplier typed or chosen, the
// supply groups it serves in the user's company and warehouse, and the articles of the
// highlighted group, whatever their company or warehouse.
#include <string>

#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/queries/catalog_reads.h"
#include "pavrq/queries/queries.h"
#include "runtime/expr/binding_table.h"
#include "runtime/text.h"
#include "siblings/toblin.h"

namespace pavrq {

namespace {

// ----- The declaration. -----

struct Vars {
  gxdata::GSAP_Table& GSAP;
  gxdata::PRO_Table& PRO;
  gxdata::ART_Table& ART;
  std::string& group;  // the highlighted group's code, clipped and in capitals
};
using Kind = core::SpecKind;
using core::kRestricted;

constexpr const char* kGroups = "?Browse:1";
constexpr const char* kArticles = "?List";
constexpr int kSupplierLookup = 1;  // SLCPROCATG

const core::Declaration<Vars> kSlcPROGSAP{
    .identity = {.exportName = "PAVRQ:SLCPROGSAP",
                 .procedureName = "Pavrq:SlcPROGSAP",
                 .title = "Grupos de Articulos que Suministra",
                 .run = SlcPROGSAP},
    .controls =
        {
            {Kind::Entry, "?glo:IDTERCERO", "Proveedor : ", "@s20", "", "",
             [](Vars&) { return rt::Binding::of(GLO::IDTERCERO); }, kRestricted},
            {Kind::Button, "?CallLookup", "...", "", "", "", {}, kRestricted},
            {Kind::Sheet, "?CurrentTab"},
            {Kind::Tab, "?Tab:1", "Por Proveedor", "", "", "?CurrentTab"},
            {Kind::Display, "?PRO:RAZONSOCIAL", "", "@s60", "", "?Tab:1",
             [](Vars& v) { return rt::Binding::of(v.PRO.RAZONSOCIAL); }},
            {Kind::List, kGroups},
            {Kind::Button, "?Select:2", "&Seleccionar", "", "", "", {}, kRestricted},
            {Kind::Sheet, "?Sheet2"},
            {Kind::Tab, "?Tab:2", "Articulo", "", "", "?Sheet2"},
            {Kind::List, kArticles, "", "", "", "?Tab:2"},
            {Kind::Button, "?Close", "Salir", "", "", "", {}, kRestricted},
            {Kind::Button, "?Help", "Ayuda", "", "", "", {}, kRestricted},
        },
    .lists =
        {
            {
                .use = kGroups,
                .table = [](Vars& v) -> db::Table& { return v.GSAP; },
                .columns = {{"Grupo", "@s2", 5, "GSAP:UPG"},
                            {"Descripcion", "@s30", 30, "GSA:DESCRIPCION"},
                            {"Comprador", "@s20", 20, "GSA:COMPRADOR"},
                            {"", "@s20", 0, "GSAP:COMPANIA"},
                            {"", "@s2", 0, "GSAP:BODEGA"},
                            {"", "@s20", 0, "GSAP:IDTERCERO"},
                            {"", "@s20", 0, "GSA:COMPANIA"},
                            {"", "@s2", 0, "GSA:BODEGA"},
                            {"", "@s4", 0, "GSA:UPG"}},
                .buttons = {"", "", "", "?Select:2"},
                .orders = {{"GSAPLLAVE3", classlib::LocatorKind::Step, "GSAP:COMPANIA"}},
                // The supplier in the PRO buffer.
                .range = 1,
                .prime = [](Vars& v) { v.GSAP.IDTERCERO = v.PRO.IDTERCERO; },
                .headerSort = true,
            },
            {
                .use = kArticles,
                .table = [](Vars& v) -> db::Table& { return v.ART; },
                .columns = {{"Articulo", "@s16", 16, "ART:ARTICULO"},
                            {"Descripcion", "@s60", 60, "ART:DESCRIPCION"},
                            {"", "@s20", 0, "ART:COMPANIA"},
                            {"", "@s2", 0, "ART:BODEGA"},
                            {"", "@s4", 0, "ART:UPG"},
                            {"", "@n10", 0, "ART:CNSART", rt::Justify::Right}},
                .prime = [](Vars& v) { v.group = rt::upper(rt::clip(v.GSAP.UPG.view())); },
                .follows = kGroups,
                .headerSort = true,
            },
        },
    // The supplier typed: one that PRO holds shows its groups; any other opens the selector.
    .codes = {{.field = "?glo:IDTERCERO",
               .button = "?CallLookup",
               .code = [](Vars&) -> rt::TextBase& { return GLO::IDTERCERO; },
               .table = [](Vars& v) -> db::Table& { return v.PRO; },
               .key = "PROLLAVE",
               .putKey = [](Vars& v) { v.PRO.IDTERCERO = GLO::IDTERCERO; },
               .copyBack = [](Vars& v) { GLO::IDTERCERO = v.PRO.IDTERCERO; },
               .child = kSupplierLookup}},
    .children = {{kSupplierLookup, toblin::SLCPROCATG}},
    .restrictable = {"?CallLookup", "?glo:IDTERCERO", "?Select:2", "?Close", "?Help"},
};
const core::Registration kRegistered(kSlcPROGSAP);

constexpr const char* kUsersGroups = "(gsap:compania = glo:ciausr and gsap:bodega = glo:bodega)";
// An article belongs to the highlighted group when its group code, without trailing blanks and
// in capitals, is that group's; an article without a group never does. The comparison goes
// into the statement, so the list reads a page whatever the table holds.
constexpr const char* kGroupsArticles = "ART:UPG <> '' AND UPPER(ART:UPG) = loc:upg";

// ----- The procedure. -----

struct QueryState {
  std::string group_;
};

class SlcPROGSAPWindow : private QueryState, public core::Declared<classlib::WindowManager, Vars> {
 public:
  SlcPROGSAPWindow()
      : Declared(kSlcPROGSAP, {gxdata::GSAP(), gxdata::PRO(), gxdata::ART(), group_}),
        GSAP_(gxdata::GSAP()),
        GSA_(gxdata::GSA()) {}

  classlib::Level setup() override {
    primeArticle();
    readShownSupplier();
    names_.bind("glo:ciausr", &GLO::CIAUSR);
    names_.bind("glo:bodega", &GLO::BODEGA);
    names_.bind("loc:upg", [this] { return rt::expr::Value(group_); });

    classlib::BrowseView& groups = view(kGroups);
    groups.setNames(&names_);
    groups.addRelated(GSA_);
    groups.setFillRow([this] {
      GSA_.clear();
      GSA_.COMPANIA = GLO::CIAUSR;
      GSA_.BODEGA = GLO::BODEGA;
      GSA_.UPG = GSAP_.UPG;
      queries::catalog::readOrClear(GSA_, GSA_.GSALLAVE);
    });
    (void)groups.setFilter(kUsersGroups);  // a constant that parses

    classlib::BrowseView& articles = view(kArticles);
    articles.setNames(&names_);
    (void)articles.setFilter(kGroupsArticles);
    return Declared::setup();
  }

  classlib::Level takeEvent(const rt::Event& e) override {
    // The supplier selector always starts with this parameter, whatever another left there.
    GLO::STRING = "Proveedor";
    primeArticle();
    return Declared::takeEvent(e);
  }

 protected:
  // The groups of the supplier in the PRO buffer, and the window shown again.
  void codeAccepted(const core::CodeFieldDecl<Vars>&) override {
    GSAP_.IDTERCERO = gxdata::PRO().IDTERCERO;
    view(kGroups).refreshRange();
    (void)list(kGroups).home();  // a failed read was shown by the list
  }

 private:
  // The groups listed on opening are those of the supplier the field shows (none when it is
  // empty), not of whatever supplier another window left in this thread's PRO buffer.
  void readShownSupplier() {
    auto& PRO = gxdata::PRO();
    PRO.clear();
    if (!GLO::IDTERCERO.blank()) {
      PRO.IDTERCERO = GLO::IDTERCERO;
      queries::catalog::readOrClear(PRO, PRO.PROLLAVE);
    }
    GSAP_.IDTERCERO = PRO.IDTERCERO;
    view(kGroups).refreshRange();
  }

  void primeArticle() {
    auto& ART = gxdata::ART();
    ART.COMPANIA = GLO::CIAUSR;
    ART.BODEGA = GLO::BODEGA;
  }

  gxdata::GSAP_Table& GSAP_;
  gxdata::GSA_Table& GSA_;
  rt::expr::BindingTable names_;
};

}  // namespace

void SlcPROGSAP() {
  SlcPROGSAPWindow w;
  w.runProcedure();
}

}  // namespace pavrq
