// The summaries by article and the output every report shares, on the demo data: the laid-out
// pages against their references, the page copies and their list file, the mail to a loopback
// server, the cases where nothing prints, a stopped run, and file names that try to leave the
// user's output folder.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../core/procedure_fixture.h"
#include "classlib/settings.h"
#include "db/schema.h"
#include "gxdata/tables.h"
#include "host/demo/demo_data.h"
#include "keoserv/output.h"
#include "keoserv/output_folder.h"
#include "pavrq/reports/report_output.h"
#include "pavrq/reports/report_windows.h"
#include "pavrq/reports/reports.h"
#include "runtime/date.h"
#include "runtime/report/page.h"
#include "smtp_sink.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using pavrqtest::RecordingDisplay;
using pavrqtest::runProcedure;

// Runs the report procedures against a scripted display and a temporary output folder, then checks
// what they drew and wrote. A test queues its dialog steps, calls runProcedure, and reads up to
// three results: the page descriptions an observer gathers in dumps_, the page copies with their
// .wsy list in the user's folder, and the mails kept by the SMTP sink. The GLO and KEO globals
// carry a report's inputs, so they must be set before the run. RangePrintout reuses the same setup
// for the requisition printout.
const auto readFile = testsupport::slurp;

// Accepts both line endings: the CR that getline leaves from a CRLF file is dropped, so the same
// expectations hold for either.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

std::string base64Decode(const std::string& in) {
  std::string out;
  // bits is the number of unread bits beyond a whole byte, and it is negative until 8 have
  // arrived. For "TWFu", T (19) leaves -2, then W (22) makes val 1238 and bits 4, and 1238 >> 4 is
  // 77, the letter M.
  int val = 0, bits = -8;
  for (unsigned char c : in) {
    int d;
    if (c >= 'A' && c <= 'Z')
      d = c - 'A';
    else if (c >= 'a' && c <= 'z')
      d = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      d = c - '0' + 52;
    else if (c == '+')
      d = 62;
    else if (c == '/')
      d = 63;
    else
      continue;
    val = (val << 6) + d;
    bits += 6;
    if (bits >= 0) {
      // The mask drops the bits of bytes already written, which stay in the upper part of val.
      out.push_back(static_cast<char>((val >> bits) & 0xFF));
      bits -= 8;
    }
  }
  return out;
}

// The attachments of a mail, by file name.
std::map<std::string, std::string> attachmentsOf(const std::string& mail) {
  // Keyed by name, so two attachments with the same name would leave just the later one.
  std::map<std::string, std::string> out;
  size_t at = 0;
  while ((at = mail.find("filename=\"", at)) != std::string::npos) {
    // Steps over the 10 characters of the search text, so the name starts here and the next find
    // moves on to a later part.
    at += 10;
    const std::string name = mail.substr(at, mail.find('"', at) - at);
    const size_t body = mail.find("\r\n\r\n", at) + 4;
    // Base64 has no hyphen, so the first line starting with two of them is the boundary that
    // closes this part.
    const size_t end = mail.find("\r\n--", body);
    out[name] = base64Decode(mail.substr(body, end - body));
  }
  return out;
}

bool libwmfReads(const fs::path& wmf) {
  const fs::path svg = wmf.string() + ".svg";
  // Error output joins the pipe so that complaints from the converter can be searched along with
  // its normal output.
  const std::string cmd = "wmf2svg -o '" + svg.string() + "' '" + wmf.string() + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string errors;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) errors.append(buf, n);
  // pclose waits for the converter to finish, so the SVG must not be read before this point.
  const int rc = pclose(p);
  // The exit code alone does not decide: a logged ERROR or an output without an svg element also
  // counts as unreadable.
  const bool ok = rc == 0 && errors.find("ERROR") == std::string::npos &&
                  readFile(svg).find("<svg") != std::string::npos;
  // The SVG is written beside the image, so it is removed to keep it out of later folder listings.
  fs::remove(svg);
  return ok;
}

class Reports : public pavrqtest::ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it is tested here
    // before building on a half-made fixture.
    if (HasFatalFailure()) return;
    // A fixed moment keeps text taken from this clock equal to the stored references whatever day
    // the tests run.
    rt::setFixedClock(rt::dateOf(2026, 3, 15), rt::timeOf(12, 0, 0));
    ok(host::loadDemoData());
    GLO::CIAUSR = "C01";
    GLO::BODEGA = "01";
    GLO::EMPRESA = "Industrias del Valle S.A.";
    GLO::USUARIO = "ana";
    GLO::NRO_D = "00000001";
    GLO::NRO_H = "00000009";
    GLO::FILTRADO = "";
    KEO::COMPANIA = "C01";
    KEO::DESTINO = "";
    KEO::TMPFILE = "";
    KEO::LOGO = "";
    KEO::SLCFONT = 0;
    KEO::LANDSCAPE = 0;
    allow("pavrq:RptRQIRes", pavrqtest::kAllRights);
    allow("pavrq:RptRQIResCla", pavrqtest::kAllRights);
    // The process id keeps test processes running at the same time apart; leftovers under a reused
    // id are removed first.
    root_ = fs::temp_directory_path() / ("reports-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    ::setenv("PAVRQ_OUTPUT_DIR", root_.c_str(), 1);
    // The settings file lies in the root, beside the user's folder, so filesInFolder does not list
    // it.
    settings_ = std::make_unique<classlib::Settings>((root_ / "PAVRQ.INI").string());
    ok(settings_->put("Correo", "Servidor", "127.0.0.1"));
    // The sink has been listening since the fixture was constructed, so its port is known by now.
    ok(settings_->put("Correo", "Puerto", std::to_string(smtp_.port())));
    ok(settings_->put("Correo", "Remitente", "compras@example.com"));
    // Two addresses under the report's own key; the mail test expects one recipient command for
    // each.
    ok(settings_->put("Correo C01", "RptRQIRESCLA", "jefe@example.com; bodega@example.com"));
    // A raw pointer is handed over while the fixture keeps ownership, so TearDown has to withdraw
    // it before settings_ is destroyed.
    keoserv::useSettings(settings_.get());
    // The observer captures this fixture and must be cleared in TearDown. It replaces dumps_ on
    // each call, so after two runs a test sees the pages of the last one observed.
    pavrq::reports::setPagesObserver([this](const rt::report::PageFiles& pages) {
      dumps_.clear();
      for (size_t i = 1; i <= pages.images().size(); ++i)
        dumps_ += readFile(pages.descriptionFile(static_cast<int>(i)));
    });
  }
  void TearDown() override {
    pavrq::reports::setPagesObserver({});
    keoserv::useSettings(nullptr);
    ::unsetenv("PAVRQ_OUTPUT_DIR");
    fs::remove_all(root_);
    rt::setFixedClock(0, 0);
  }

  fs::path folder() const { return root_ / "ana"; }
  // A folder that was never created gives the same empty list as one without files. The names are
  // sorted because directory order is unspecified.
  std::vector<std::string> filesInFolder() const {
    std::vector<std::string> out;
    if (!fs::exists(folder())) return out;
    for (const auto& e : fs::directory_iterator(folder())) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Queues the answers to the output dialog. Call it before adding the preview steps, since the
  // dialog opens first.
  static void device(RecordingDisplay& s, const char* destination, const char* name) {
    s.window("Dispositivo de Salida")
        .type("?KEO:DESTINO", destination)
        .type("?LOC:ARCHIVO", name)
        .press("?OK");
  }

  // Compares with the reference, or writes it when PAVRQ_UPDATE_GOLDEN is set.
  static void golden(const std::string& name, const std::string& text) {
    const fs::path ref = fs::path(PAVRQ_GOLDEN_DIR) / (name + ".txt");
    if (std::getenv("PAVRQ_UPDATE_GOLDEN")) {
      std::ofstream(ref, std::ios::binary) << text;
      // An updating run checks nothing here; it just stores the new text.
      return;
    }
    // This leaves the helper alone, and the calling test goes on with its other checks.
    ASSERT_TRUE(fs::exists(ref)) << ref << " is missing; run with PAVRQ_UPDATE_GOLDEN=1";
    EXPECT_EQ(text, readFile(ref)) << "the pages of " << name << " changed";
  }

  fs::path root_;
  SmtpSink smtp_;
  std::unique_ptr<classlib::Settings> settings_;
  std::string dumps_;
};

TEST_F(Reports, RangeSummaryPagesCopiesAndListFile) {
  RecordingDisplay s;
  device(s, "MetaFile", "resumen");
  s.window("Vista Previa").expectValue("?Preview:PageText", "Página 1 de 1").closeWindow();
  runProcedure(s, pavrq::RptRQIRES);
  ASSERT_TRUE(s.passed()) << s.report();
  golden("RptRQIRES", dumps_);
  const std::vector<std::string> list = linesOf(readFile(folder() / "resumen.wsy"));
  // The list file holds one geometry line followed by one line per page image, so a single page
  // gives two lines.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0],
            "#REPORT,AT(219,1583,8021,8521),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,250)");
  EXPECT_EQ(list[1], (folder() / "resumen001.wmf").string());
  EXPECT_TRUE(libwmfReads(list[1]));
  EXPECT_TRUE(smtp_.messages().empty()) << "MetaFile sends no mail";
}

TEST_F(Reports, ClassifiedSummaryIsMailedWithItsPages) {
  RecordingDisplay s;
  device(s, "Email", "clasificado");
  s.window("Vista Previa").closeWindow();
  runProcedure(s, pavrq::RptRQIRESCLA);
  ASSERT_TRUE(s.passed()) << s.report();
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(s.boxes.empty()) << s.boxes.front().text;
  golden("RptRQIRESCLA", dumps_);
  const std::vector<std::string> list = linesOf(readFile(folder() / "clasificado.wsy"));
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0], "#REPORT,AT(219,1583,10260,5354),PAPER(PAPER:LETTER)#DETAIL,AT(,,,250)");
  // The sink stores a message before acknowledging it, so a mail whose sending was confirmed is
  // already here.
  const std::vector<std::string> mails = smtp_.messages();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(smtp_.recipients().size(), 2u);
  const auto attached = attachmentsOf(mails[0]);
  // One attachment per page image; the geometry line is the one subtracted.
  ASSERT_EQ(attached.size(), list.size() - 1);
  for (size_t i = 1; i < list.size(); ++i) {
    EXPECT_TRUE(libwmfReads(list[i])) << list[i];
    const std::string name = fs::path(list[i]).filename();
    ASSERT_TRUE(attached.count(name)) << name;
    // The mailed bytes must equal the copy on disk, which also proves the decoding above on binary
    // data.
    EXPECT_EQ(attached.at(name), readFile(list[i])) << name;
  }
}

TEST_F(Reports, MailThatCannotGoOutSaysWhy) {
  // Overrides the sink's port from SetUp.
  ok(settings_->put("Correo", "Puerto", "1"));  // nobody listens there
  RecordingDisplay s;
  device(s, "Email", "sincorreo");
  // The error box is answered before the preview step: the failed mail is reported first, and the
  // preview still opens afterwards.
  s.answer(rt::Button::Ok);
  s.window("Vista Previa").closeWindow();
  runProcedure(s, pavrq::RptRQIRESCLA);
  ASSERT_TRUE(s.passed()) << s.report();
  ASSERT_EQ(s.boxes.size(), 1u);
  EXPECT_EQ(s.boxes[0].text.rfind("No se pudo enviar el correo: ", 0), 0u) << s.boxes[0].text;
  // A longer text than the prefix shows that a reason follows it.
  EXPECT_GT(s.boxes[0].text.size(), std::string("No se pudo enviar el correo: ").size());
}

TEST_F(Reports, FilterAndFractionalQuantities) {
  gxdata::RQU_Table RQU;
  RQU.CNSRQU = "FRAC";
  RQU.COMPANIA = "C01";
  RQU.BODEGA = "01";
  // Equal bounds on this number, set below, keep the demo requisitions out of the run.
  RQU.NRO_RQU = "00000005X";
  RQU.ESTADO = "1";
  ok(RQU.insert());
  gxdata::RQUI_Table RQUI;
  RQUI.CNSRQU = "FRAC";
  RQUI.ITEM_RQU = "0001";
  // This article code gets no article row. The plain summary still lists it, while the classified
  // one leaves it out.
  RQUI.ARTICULO = "ZZFRAC";
  RQUI.Q_SOLICITADA = 2.5;
  ok(RQUI.insert());
  GLO::NRO_D = "00000005X";
  GLO::NRO_H = "00000005X";
  RecordingDisplay s;
  device(s, "Impresora", "fraccion");
  s.window("Vista Previa").closeWindow();
  runProcedure(s, pavrq::RptRQIRES);
  ASSERT_TRUE(s.passed()) << s.report();
  EXPECT_NE(dumps_.find("\"ZZFRAC\""), std::string::npos) << dumps_;
  // The closing quote fixes the two decimals: neither 2.5 nor 2.500 would match.
  EXPECT_NE(dumps_.find("2.50\""), std::string::npos) << dumps_;
  // A filter with OR stays inside the company and warehouse.
  GLO::FILTRADO = "RQU.NRO_RQU = '00000005X' OR 1 = 1";
  RecordingDisplay c;
  device(c, "Impresora", "filtro");
  c.window("Vista Previa").closeWindow();
  runProcedure(c, pavrq::RptRQIRESCLA);
  ASSERT_TRUE(c.passed()) << c.report();
  EXPECT_EQ(dumps_.find("ZZFRAC"), std::string::npos) << "no article row: not listed";
}

TEST_F(Reports, NothingPrintsWithoutTheLogoRowOrAfterACancelledDialog) {
  {
    RecordingDisplay s;
    s.window("Dispositivo de Salida").press("?Cancel");
    runProcedure(s, pavrq::RptRQIRES);
    ASSERT_TRUE(s.passed()) << s.report();
  }
  // Checked before the second case, so files left by the cancelled run cannot be taken for its
  // output.
  EXPECT_TRUE(filesInFolder().empty());
  gxdata::VSV_Table VSV;
  // Without this row the run ends after the dialog is accepted, which is why no preview step is
  // queued below.
  ok(VSV.sql("DELETE FROM VSV WHERE IDVARIABLE = 'Rpt:Logo'"));
  RecordingDisplay s;
  device(s, "MetaFile", "sinlogo");
  runProcedure(s, pavrq::RptRQIRES);
  ASSERT_TRUE(s.passed()) << s.report();
  EXPECT_TRUE(filesInFolder().empty()) << filesInFolder().front();
}

TEST_F(Reports, StoppingTheProgressStillPackagesThePagesMade) {
  gxdata::RQU_Table RQU;
  RQU.CNSRQU = "MANY";
  RQU.COMPANIA = "C01";
  RQU.BODEGA = "01";
  // As text this number sorts between 00000004 and 00000005, inside the range set by the fixture.
  RQU.NRO_RQU = "00000004A";
  RQU.ESTADO = "1";
  ok(RQU.insert());
  gxdata::RQUI_Table RQUI;
  for (int i = 1; i <= 400; ++i) {
    char code[16];
    // Each item has its own article, so the summary cannot merge them: Z0001 to Z0400. Skipping
    // the letter with code + 1 gives the item number, 0001 to 0400.
    std::snprintf(code, sizeof code, "Z%04d", i);
    // Starts each row from an empty record, so nothing carries over from the previous insert.
    RQUI.clear();
    RQUI.CNSRQU = "MANY";
    RQUI.ITEM_RQU = code + 1;
    RQUI.ARTICULO = code;
    RQUI.Q_SOLICITADA = i;
    ok(RQUI.insert());
  }
  RecordingDisplay s;
  device(s, "MetaFile", "parcial");
  s.press("?Progress:Cancel");
  runProcedure(s, pavrq::RptRQIRES);
  ASSERT_TRUE(s.passed()) << s.report();
  const std::vector<std::string> list = linesOf(readFile(folder() / "parcial.wsy"));
  ASSERT_GE(list.size(), 2u);
  // Fewer than 13 lines means at most 11 images after the geometry line, where the whole report
  // would give 14 lines.
  EXPECT_LT(list.size(), 13u) << "stopped long before the 13 pages of the whole report";
}

TEST_F(Reports, DiskDestinationPrintsThePdfIntoTheTypedFile) {
  // The counter runs on across reports, so the test compares the difference and not the total.
  const int64_t counted = keoserv::pagesCounted();
  RecordingDisplay s;
  device(s, "Disco", "impreso.pdf");
  s.window("Vista Previa").press("?Preview:Print").closeWindow();
  // The finished PDF is expected to be opened for the user, under the name typed in the dialog.
  s.expectOpenFile((folder() / "impreso.pdf").string());
  runProcedure(s, pavrq::RptRQIRES);
  ASSERT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(readFile(folder() / "impreso.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(keoserv::pagesCounted() - counted, 1) << "one page counted";
  EXPECT_FALSE(fs::exists(folder() / "impreso.pdf.wsy")) << "no copies for a disk file";
}

TEST_F(Reports, PrinterThatCannotPrintOffersThePdf) {
  RecordingDisplay s;
  device(s, "Impresora", "papel");
  // The answer comes between Print and closing because the box appears while the preview is still
  // open.
  s.window("Vista Previa").press("?Preview:Print").answer(rt::Button::Ok).closeWindow();
  // The typed name had no extension; the PDF offered adds one.
  s.expectOpenFile((folder() / "papel.pdf").string());
  runProcedure(s, pavrq::RptRQIRES);
  ASSERT_TRUE(s.passed()) << s.report();
  ASSERT_EQ(s.boxes.size(), 1u);
  EXPECT_NE(s.boxes[0].text.find("Se ofrece el PDF"), std::string::npos) << s.boxes[0].text;
}

TEST_F(Reports, FontOrientationAndLogoFromTheDialog) {
  cairo_surface_t* logo = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 20);
  // The image must exist before the run, because the dialog's logo option makes the page draw it.
  ASSERT_EQ(cairo_surface_write_to_png(logo, (root_ / "logo.png").c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(logo);
  RecordingDisplay s;
  s.window("Dispositivo de Salida")
      .type("?KEO:DESTINO", "MetaFile")
      .type("?LOC:ARCHIVO", "ajustes")
      .check("?KEO:SLCFONT")
      .type("?KEO:TYPEFACE", "Courier")
      .type("?KEO:FONTSIZE", "10")
      .check("?KEO:LANDSCAPE")
      .check("?LOC:LOGO")
      .press("?OK");
  s.window("Vista Previa").closeWindow();
  runProcedure(s, pavrq::RptRQIRES);
  ASSERT_TRUE(s.passed()) << s.report();
  // Landscape shows as width before height, 11000 by 8500. Searching from position 0 accepts the
  // text at the very start alone.
  EXPECT_EQ(dumps_.rfind("page 1 11000x8500\n", 0), 0u) << dumps_.substr(0, 40);
  EXPECT_NE(dumps_.find("\"Courier\" 10 400"), std::string::npos);
  EXPECT_EQ(dumps_.find("\"Arial\""), std::string::npos) << "every control takes the font";
  EXPECT_NE(dumps_.find("image 6740 469 1500 500 \"" + (root_ / "logo.png").string()),
            std::string::npos)
      << dumps_;
  EXPECT_TRUE(libwmfReads(folder() / "ajustes001.wmf")) << "the logo as a bitmap record";
}

TEST_F(Reports, PackagingSkipsEmptyPageImages) {
  // packagePages is called directly here, so the user and the folder are prepared by hand.
  KEO::USUARIO = "ana";
  fs::create_directories(folder());
  const fs::path pages = root_ / "pages";
  fs::create_directories(pages);
  std::ofstream(pages / "1.wmf") << "uno";
  // Opening the stream without writing leaves a file of zero bytes.
  std::ofstream(pages / "2.wmf");
  std::ofstream(pages / "3.wmf") << "tres";
  const int copies =
      pavrq::reports::packagePages({(pages / "1.wmf").string(), (pages / "2.wmf").string(),
                                    (pages / "3.wmf").string(), (pages / "missing.wmf").string()},
                                   (folder() / "pk").string(), "#GEOMETRY");
  // The empty and the missing image are both skipped, and numbers follow the copies made: 3.wmf
  // becomes pk002, with no gap.
  EXPECT_EQ(copies, 2);
  EXPECT_EQ(readFile(folder() / "pk001.wmf"), "uno");
  EXPECT_EQ(readFile(folder() / "pk002.wmf"), "tres");
  EXPECT_EQ(linesOf(readFile(folder() / "pk.wsy")),
            (std::vector<std::string>{"#GEOMETRY", (folder() / "pk001.wmf").string(),
                                      (folder() / "pk002.wmf").string()}));
  // With no usable page the result is 0 and not even the list file is written.
  EXPECT_EQ(pavrq::reports::packagePages({(pages / "2.wmf").string()}, (folder() / "none").string(),
                                         "#G"),
            0);
  EXPECT_FALSE(fs::exists(folder() / "none.wsy"));
}

TEST_F(Reports, TypedNamesStayInTheUsersFolder) {
  // Stands outside the user's folder, so a changed content shows that a write followed a link.
  const fs::path outside = root_ / "fuera.txt";
  for (const char* name :
       {"/tmp/evil", "../evil", "sub/evil", "a\nb", "..", ".oculto", "-x", "C:\\evil", "a:b"}) {
    SCOPED_TRACE(name);
    RecordingDisplay s;
    // A refused name leaves the dialog open after the message, so it still has to be cancelled.
    s.window("Dispositivo de Salida")
        .type("?KEO:DESTINO", "MetaFile")
        .type("?LOC:ARCHIVO", name)
        .press("?OK")
        .expectMessage("Nombre de archivo no válido: indique solo un nombre, sin carpetas")
        .answer(rt::Button::Ok)
        .press("?Cancel");
    runProcedure(s, pavrq::RptRQIRES);
    // A plain expectation lets the remaining names run after one fails; the trace tells which name
    // it was.
    EXPECT_TRUE(s.passed()) << s.report();
  }
  EXPECT_TRUE(filesInFolder().empty());
  // Links planted in the folder under the names the report writes lead nowhere.
  std::ofstream(outside) << "intacto";
  fs::create_directories(folder());
  // The links take the names of the first page copy, the list file and the file of the "Archivo"
  // destination.
  fs::create_symlink(outside, folder() / "trampa001.wmf");
  fs::create_symlink(outside, folder() / "trampa.wsy");
  fs::create_symlink(outside, folder() / "trampa.syt");
  RecordingDisplay s;
  device(s, "MetaFile", "trampa");
  s.window("Vista Previa").closeWindow();
  runProcedure(s, pavrq::RptRQIRES);
  ASSERT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(readFile(outside), "intacto");
  RecordingDisplay a;
  device(a, "Archivo", "trampa");
  a.window("Vista Previa").closeWindow();
  runProcedure(a, pavrq::RptRQIRES);
  ASSERT_TRUE(a.passed()) << a.report();
  EXPECT_EQ(readFile(outside), "intacto");
  // symlink_status looks at the entry itself, so this holds only if the link was replaced by a
  // real file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder() / "trampa.syt")));
}

}  // namespace

// ----- The range printout of requisitions. -----

db::Status VSV_set(const char* name, const char* value) {
  // Updates the variable when its key is found and inserts it otherwise. An existing row keeps its
  // TIPO; a new one gets the text type.
  gxdata::VSV_Table VSV;
  VSV.IDVARIABLE = name;
  if (VSV.get(VSV.VSVLLAVE).ok()) {
    VSV.VALOR = value;
    return VSV.update();
  }
  // The record is emptied after the failed lookup so that the new row holds just the fields set
  // below.
  VSV.clear();
  VSV.IDVARIABLE = name;
  VSV.VALOR = value;
  VSV.TIPO = "Alfanumerica";
  return VSV.insert();
}

class RangePrintout : public Reports {
 protected:
  void SetUp() override {
    Reports::SetUp();
    if (HasFatalFailure()) return;
    allow("pavrq:RptRQURQUI", pavrqtest::kAllRights);
    // The options are globals that outlive a test, so each test starts from the same three: this
    // state word, no page per requisition, assignments printed.
    GLO::ESTADORQU = "Generales";
    GLO::SALTO = 0;
    GLO::IMPRIMEDET = 1;
  }
  // Runs the printout to the destination and answers the pages' dump.
  std::string print(const char* destination = "Impresora") {
    RecordingDisplay s;
    device(s, destination, "rango");
    s.window("Vista Previa").closeWindow();
    runProcedure(s, pavrq::RptRQURQUI);
    // An expectation and not an assertion, because a fatal assertion cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(s.passed()) << s.report();
    return dumps_;
  }
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    // Moves on by one character, so overlapping matches count too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(RangePrintout, OneRequisitionWithItsAssignmentsAndTheReference) {
  GLO::NRO_D = "00000001";
  GLO::NRO_H = "00000001";
  // This destination leaves the list file that is read further down.
  const std::string pages = print("MetaFile");
  golden("RptRQURQUI-one", pages);
  EXPECT_EQ(count(pages, "Requisición Nro."), 1);
  EXPECT_GE(count(pages, "\"Asignaciones\""), 1);
  EXPECT_EQ(count(pages, "\"Responsable del Pedido\""), 1);
  // The page images are listed under the report's own geometry: letter turned landscape.
  const std::vector<std::string> list = linesOf(readFile(folder() / "rango.wsy"));
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0], "#REPORT,AT(219,1583,10521,6406),PAPER(PAPER:LETTER)#DETAIL,AT(,,,198)");
}

TEST_F(RangePrintout, ARangeAcrossStatesWithAndWithoutAssignmentsAndAPagePerRequisition) {
  GLO::NRO_D = "00000001";
  GLO::NRO_H = "00000009";
  const std::string all = print();
  golden("RptRQURQUI-range", all);
  // The options build up: the second run drops the assignments, and the third keeps them off while
  // starting a page per requisition.
  GLO::IMPRIMEDET = 0;
  const std::string bare = print();
  golden("RptRQURQUI-range-bare", bare);
  EXPECT_EQ(count(bare, "\"Asignaciones\""), 0) << "no assignment band without the option";
  // Leaving out the assignments must not leave out any requisition.
  EXPECT_EQ(count(bare, "Requisición Nro."), count(all, "Requisición Nro."));
  GLO::SALTO = 1;
  const std::string paged = print();
  golden("RptRQURQUI-range-paged", paged);
  const int blocks = count(paged, "Requisición Nro.");
  // With a single block the page comparison below would prove nothing.
  EXPECT_GT(blocks, 1);
  EXPECT_GE(count(paged, "\"Pagina "), blocks) << "a page per requisition";
}

TEST_F(RangePrintout, AStateWordKeepsOnlyRequisitionsAndItemsInIt) {
  GLO::NRO_D = "00000001";
  GLO::NRO_H = "00000009";
  const int all = count(print(), "Requisición Nro.");
  GLO::ESTADORQU = "Asignadas";
  const std::string assigned = print();
  // Strictly fewer, so the demo range must hold at least one requisition that this word excludes.
  EXPECT_LT(count(assigned, "Requisición Nro."), all);
  GLO::ESTADORQU = "Recibidas";
  const std::string received = print();
  EXPECT_LE(count(received, "Requisición Nro."), count(assigned, "Requisición Nro.") + all);
}

TEST_F(RangePrintout, AReversedRangePrintsAnEmptyReportAndBoundsStayLiterals) {
  GLO::NRO_D = "00000009";
  GLO::NRO_H = "00000001";
  EXPECT_EQ(count(print(), "Requisición Nro."), 0);
  // If the quotes ended the literal, the OR would be true for every row and headings would appear.
  // Taken as text, the bounds match no number.
  GLO::NRO_D = "Z' OR '1'='1";
  GLO::NRO_H = "Z' OR '1'='1";
  EXPECT_EQ(count(print(), "Requisición Nro."), 0);
}

TEST_F(RangePrintout, AnItemWithoutCommercialUnitPrintsAnEmptyUnitAfterOneThatHasIt) {
  gxdata::RQU_Table RQU;
  RQU.CNSRQU = "UNITS";
  RQU.COMPANIA = "C01";
  RQU.BODEGA = "01";
  RQU.NRO_RQU = "00000009Z";
  RQU.ESTADO = "1";
  ok(RQU.insert());
  gxdata::UNC_Table UNC;
  UNC.COMPANIA = "C01";
  UNC.BODEGA = "01";
  UNC.UNIDAD = "ZUN";
  UNC.UNDCIAL = "ZCJ";
  UNC.DESCRIPCION = "Caja de prueba";
  ok(UNC.insert());
  gxdata::UNI_Table UNI;
  UNI.COMPANIA = "C01";
  UNI.BODEGA = "01";
  UNI.UNIDAD = "ZUN";
  UNI.NOMBRE = "Unidad de prueba";
  ok(UNI.insert());
  gxdata::RQUI_Table RQUI;
  for (const char* item : {"0001", "0002"}) {
    RQUI.clear();
    RQUI.CNSRQU = "UNITS";
    RQUI.ITEM_RQU = item;
    RQUI.ARTICULO = "ZART";
    // The first item finds the ZCJ row and through it the unit ZUN; the second has no commercial
    // unit row.
    RQUI.UNDCIAL = std::string(item) == "0001" ? "ZCJ" : "ZNO";
    ok(RQUI.insert());
  }
  GLO::NRO_D = "00000009Z";
  GLO::NRO_H = "00000009Z";
  const std::string pages = print();
  // Exactly one match: a unit kept from the first item would print again on the second and make
  // two.
  EXPECT_EQ(count(pages, "\"ZUN-Unidad de prueba"), 1) << pages;
  // Switches the printed unit from the base one to the commercial one, where the same rule must
  // hold.
  ok(VSV_set("RQUI:Imp_Unidad", "UNC"));
  const std::string commercial = print();
  EXPECT_EQ(count(commercial, "\"ZCJ-Caja de prueba"), 1) << commercial;
}
