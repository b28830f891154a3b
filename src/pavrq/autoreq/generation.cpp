#include "pavrq/autoreq/generation.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "brix/brix.h"
#include "classlib/process_manager.h"
#include "db/transaction.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/autoreq/due_decision.h"
#include "pavrq/requisitions/internal_key.h"
#include "runtime/text.h"
#include "runtime/window/display.h"

namespace pavrq::autoreq {

namespace {

// Articles are read one by one from the query, and their figures fetched for this many at a
// time: a few statements per batch instead of a few per article, memory bounded by the batch.
constexpr size_t kBatch = 1000;
// The wait for the requisition tables when another writer holds them.
constexpr int kWaitMs = 1000;
// Items of one requisition: their numbers have four digits.
constexpr int kMaxItems = 9999;

constexpr const char* kNumberPrefix = "RQU";
constexpr const char* kNoConsecutive = "Revise Consecutivos para Prefijo ";
constexpr const char* kNoConsecutiveCaption = " Revise GCSP";
constexpr const char* kNotGenerated = "No se generaron Requisiciones";
constexpr const char* kNotGeneratedCaption = "Revise";
constexpr const char* kGenerated = "Requisiciones Generadas";
constexpr const char* kGeneratedCaption = "Proceso Satisfactorio";

constexpr const char* kNoParameters = "ERROR NO SE ENCONTRARON LOS PARAMETROS DE COMPRAS";
constexpr const char* kBadStatement = "ERROR EN SENTENCIA SQL ";
constexpr const char* kNoGroup = "GRUPO DE SUMINISTROS NO DEFINIDO PARA EL ARTICULO ";
constexpr const char* kHeaderFailed = "ERROR AL INSERTAR EN TABLA RQU ";
constexpr const char* kItemFailed = "ERROR AL INSERTAR EN TABLA RQUI ";
constexpr const char* kFiguresFailed = "ERROR AL INSERTAR EN TABLA RQUG ";
constexpr const char* kStockFailed = "ERROR AL LEER EXISTENCIAS Y CANTIDADES ORDENADAS ";
constexpr const char* kTablesBusy =
    "OTRO PROCESO (OTRA GENERACION AUTOMATICA O UN REGISTRO DE REQUISICIONES) ESTA GRABANDO EN "
    "LAS TABLAS RQU Y RQUI; NO SE GENERO NADA. INTENTE DE NUEVO CUANDO TERMINE";
constexpr const char* kNoTransaction = "ERROR AL INICIAR LA TRANSACCION ";
constexpr const char* kCommitFailed = "ERROR AL CONFIRMAR LA TRANSACCION ";
constexpr const char* kCancelled = "PROCESO CANCELADO POR EL USUARIO";

std::string twoDigits(int v) {
  char s[8];
  std::snprintf(s, sizeof s, "%02d", v);
  return s;
}

// The article query: replenishable single articles of the user's company and warehouse with a
// supply group and stock limits, in the database's order.
rt::Text<10040> articleStatement() {
  using brix::FNSQLFMT;
  std::string s = " SELECT * FROM ART  WHERE  ART.COMPANIA =  " + FNSQLFMT(GLO::CIAUSR.view());
  s += " AND ";
  s += " ART.BODEGA   =  " + FNSQLFMT(GLO::BODEGA.view());
  s += " AND ";
  s += " ART.TIPO     =  " + FNSQLFMT("U");
  s += " AND ";
  s += " ART.UPG      >  " + FNSQLFMT("");
  s += " AND ";
  s += " ART.Q_MAXIMO >  " + FNSQLFMT("0");
  s += " AND ";
  s += " ART.Q_MINIMO >  " + FNSQLFMT("0");
  return rt::Text<10040>(s);
}

class Generation;

// Reads the article query with a progress window; each row joins the batch being gathered.
class ArticleProcess : public classlib::ProcessManager {
 public:
  ArticleProcess(Generation& g, std::string statement)
      : ProcessManager(gxdata::ART()), g_(g), statement_(std::move(statement)) {
    setStatement(statement_);
    setRefreshEvery(200);
    setUserText("Generación de Requisiciones Automáticas");
  }
  classlib::Level takeRecord() override;
  classlib::Level takeReadError(const db::Status& status) override;

 private:
  Generation& g_;
  std::string statement_;
};

class Generation {
 public:
  Generation(const GenerationInput& in, ProcessLog& log) : in_(in), log_(log) {}

  GenerationResult run() {
    // 1. A fresh log and no requisition yet.
    log_.reset();
    bool error = false;
    {
      // 2. The requisition tables (and the figures kept per item) in one transaction.
      db::Transaction tx({&gxdata::RQU(), &gxdata::RQUI(), &gxdata::RQUG()}, kWaitMs);
      if (!tx.status().ok()) {
        note(tx.status().code() == db::Code::LockTimeout
                 ? std::string(kTablesBusy)
                 : kNoTransaction + std::string(rt::clip(tx.status().text())));
        error = true;
      } else {
        error = generate();
        finish(tx, error);
      }
    }
    if (!result_.committed)
      rt::message(kNotGenerated, kNotGeneratedCaption, rt::Icon::Question);
    else
      rt::message(kGenerated, kGeneratedCaption, rt::Icon::Information);
    log_.show();
    return result_;
  }

  // A row of the article query is in the ART buffer.
  classlib::Level takeArticle() {
    ++result_.articlesRead;
    pending_.push_back(gxdata::ART().record());
    if (pending_.size() >= kBatch) processPending();
    return classlib::Level::Benign;
  }

  void statementFailed(const db::Status& status) {
    note(kBadStatement + std::string(rt::clip(statement_.view())) + " " +
         std::string(rt::clip(status.text())));
    error_ = true;
  }

 private:
  // 3 to 6: answers whether an error must cancel the run.
  bool generate() {
    error_ = false;
    auto& VCO = gxdata::VCO();
    VCO.clear();
    if (!VCO.get(VCO.VCOLLAVE).ok()) {
      note(kNoParameters);
      error_ = true;
    } else {
      route_ = VCO.VIA.str();
      processArticles();
    }
    if (result_.articlesRead == 0) error_ = true;
    return error_;
  }

  void finish(db::Transaction& tx, bool error) {
    if (result_.key.empty() || error) {
      tx.rollback();
      return;
    }
    if (const db::Status st = tx.commit(); !st.ok()) {
      note(kCommitFailed + std::string(rt::clip(st.text())));
      return;
    }
    result_.committed = true;
  }

  void processArticles() {
    const rt::Date date = in_.date;
    year_ = std::to_string(rt::yearOf(date));
    month_ = twoDigits(rt::monthOf(date));
    statement_ = articleStatement();
    ArticleProcess process(*this, std::string(statement_.view()));
    process.run();
    if (process.stoppedByUser()) {
      note(kCancelled);
      error_ = true;
      pending_.clear();
      return;
    }
    processPending();
  }

  // The articles gathered so far, in the order the query gave them.
  void processPending() {
    if (pending_.empty()) return;
    std::vector<std::string> codes;
    codes.reserve(pending_.size());
    for (const gxdata::ART_Record& a : pending_) codes.emplace_back(a.ARTICULO.clipped());
    std::unordered_map<std::string, brixal::StockFigures> figures;
    if (const db::Status st =
            brixal::stockFigures(GLO::BODEGA.view(), codes, year_, month_, figures);
        !st.ok()) {
      note(kStockFailed + std::string(rt::clip(st.text())));
      error_ = true;
      pending_.clear();
      return;
    }
    for (const gxdata::ART_Record& a : pending_) {
      GLO::UPG = a.UPG;
      if (!groupDefined(a)) {
        note(kNoGroup + std::string(a.ARTICULO.clipped()));
        continue;
      }
      const brixal::StockFigures& f = figures[std::string(a.ARTICULO.clipped())];
      const DueDecision d = decideDue(a, f);
      if (!d.due) continue;
      // Item numbers have four digits: past item 9999 the run goes on in a requisition of its
      // own (the run's count of requisitions makes its key differ).
      if (result_.key.empty() || item_ > kMaxItems) startRequisition(a);
      insertItem(a, f, d);
    }
    pending_.clear();
  }

  // Whether the article's supply group exists in the warehouse; read once per group and run.
  bool groupDefined(const gxdata::ART_Record& a) {
    const std::string group(a.UPG.clipped());
    if (const auto it = groups_.find(group); it != groups_.end()) return it->second;
    auto& GSA = gxdata::GSA();
    GSA.COMPANIA = GLO::CIAUSR;
    GSA.BODEGA = GLO::BODEGA;
    GSA.UPG = a.UPG;  // the whole code: GLO:UPG holds only two of its characters
    const bool found = GSA.get(GSA.GSALLAVE).ok();
    groups_.emplace(group, found);
    return found;
  }

  void startRequisition(const gxdata::ART_Record& a) {
    GLO::PREFIJOCNS = kNumberPrefix;
    rt::Text<16> number = brix::OGENGCSS(GLO::PREFIJOCNS.clipped(), "1", "");
    if (number.blank()) {
      rt::message(kNoConsecutive + std::string(GLO::PREFIJOCNS.clipped()), kNoConsecutiveCaption,
                  rt::Icon::Information);
      number = std::to_string(rt::today()) + std::to_string(rt::clockNow());
    }
    ++created_;
    // The run holds the requisitions: a key one made in the same hundredth holds is passed by.
    result_.key = std::string(
        freeRequisitionKey(std::to_string(created_), rt::today(), rt::clockNow()).view());
    result_.keys.push_back(result_.key);
    result_.number = std::string(number.clipped());
    GLO::UPG = a.UPG;
    item_ = 1;

    auto& RQU = gxdata::RQU();
    RQU.clear();
    RQU.CNSRQU = result_.key;
    RQU.NRO_RQU = number;
    RQU.TIPO_REQ = "S";
    RQU.F_SOLICITUD = in_.date;
    RQU.F_REQUERIDA = rt::addDays(in_.date, static_cast<int>(std::lround(a.DIAS_ENTREGA)));
    RQU.ESTADO = "1";
    RQU.COMPANIA = GLO::CIAUSR;
    RQU.BODEGA = GLO::BODEGA;
    RQU.NRO_COTIZ = in_.quotations;
    RQU.USUARIO = in_.requester;
    if (const db::Status st = RQU.insert(); !st.ok()) {
      note(kHeaderFailed + std::string(rt::clip(st.text())));
      error_ = true;
    }
  }

  void insertItem(const gxdata::ART_Record& a, const brixal::StockFigures& f,
                  const DueDecision& d) {
    char itemText[16];
    std::snprintf(itemText, sizeof itemText, "%04d", item_);
    auto& RQUI = gxdata::RQUI();
    RQUI.clear();
    RQUI.CNSRQU = result_.key;
    RQUI.ITEM_RQU = itemText;
    RQUI.ARTICULO = a.ARTICULO;
    RQUI.DESCRIPCION = std::string(a.DESCRIPCION.clipped()) + " " + a.MARCA.str();
    RQUI.UPG = a.UPG;
    RQUI.VIA = route_;
    RQUI.Q_SOLICITADA = d.quantity;
    RQUI.Q_BODEGA = d.quantity;
    RQUI.UNDCIAL = a.UNIDAD;
    RQUI.TRAMITE = "";
    RQUI.COMPRADOR = in_.requester;
    if (const db::Status st = RQUI.insert(); !st.ok()) {
      note(kItemFailed + std::string(rt::clip(st.text())));
      error_ = true;
    } else {
      ++result_.items;
      keepFigures(itemText, a, f, d);
    }
    ++item_;
  }

  // Why the item was asked for, beside it.
  void keepFigures(const char* item, const gxdata::ART_Record& a, const brixal::StockFigures& f,
                   const DueDecision& d) {
    auto& RQUG = gxdata::RQUG();
    RQUG.clear();
    RQUG.CNSRQU = result_.key;
    RQUG.ITEM_RQU = item;
    RQUG.ARTICULO = a.ARTICULO;
    RQUG.ANO = year_;
    RQUG.MES = month_;
    RQUG.EXIST = f.onHand;
    RQUG.Q_ORDENADA = f.onOrder;
    RQUG.Q_REQUISICION = f.onRequisitions;
    RQUG.Q_DISPONIBLE = d.available;
    RQUG.TIPO_REORDEN = a.TIPO_REORDEN;
    RQUG.UMBRAL = d.threshold;
    RQUG.Q_MAXIMO = a.Q_MAXIMO;
    RQUG.Q_SOLICITADA = d.quantity;
    if (const db::Status st = RQUG.insert(); !st.ok()) {
      note(kFiguresFailed + std::string(rt::clip(st.text())));
      error_ = true;
    }
  }

  void note(std::string_view message) { log_.add(message); }

  const GenerationInput& in_;
  ProcessLog& log_;
  GenerationResult result_;
  bool error_ = false;
  int created_ = 0;
  int item_ = 1;
  std::string route_, year_, month_;
  rt::Text<10040> statement_;
  std::vector<gxdata::ART_Record> pending_;
  std::unordered_map<std::string, bool> groups_;
};

classlib::Level ArticleProcess::takeRecord() {
  GLO::TREG = percent();
  return g_.takeArticle();
}

classlib::Level ArticleProcess::takeReadError(const db::Status& status) {
  g_.statementFailed(status);
  return classlib::Level::Notify;
}

}  // namespace

GenerationResult generateRequisition(const GenerationInput& input, ProcessLog& log) {
  return Generation(input, log).run();
}

}  // namespace pavrq::autoreq
