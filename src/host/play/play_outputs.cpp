/*
 * Builds script steps that check results: the texts on the page a preview shows, and the lines of
 * an output file. A step's callback does its work when the step is reached and answers an empty
 * string for a match, else the reason. The callbacks own their arguments, so a step can outlive
 * the call that built it. Both kinds read from disk through one bounded helper.
 */
#include "host/play/play_outputs.h"

#include <fstream>
#include <sstream>

#include "keoserv/output_folder.h"
#include "runtime/report/page.h"
#include "runtime/report/page_files.h"
#include "runtime/text.h"
#include "runtime/window/window.h"

namespace host {

namespace {

// No script needs more of a file than a list file or a log holds.
constexpr std::streamsize kMostRead = 1 << 20;

std::string quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// A text of blanks only gives "".
std::string trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(rt::clip(s.substr(first)));
}

std::optional<std::string> readSome(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<size_t>(kMostRead), '\0');
  in.read(bytes.data(), kMostRead);
  // Cuts the buffer to the bytes read; anything past the first 1 MiB of a longer file is not seen.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

// The texts of the page the preview waiting at this moment shows; "" in `wrong` when there is
// none to read.
std::vector<std::string> shownTexts(const rt::Moment& at, std::string& wrong) {
  if (!at.window) {
    wrong = "no window is open";
    return {};
  }
  const rt::ControlId image = at.window->idOf("?Preview:Page");
  if (image == rt::kNoControl) {
    wrong = "the window that waits is no report preview";
    return {};
  }
  const std::string description =
      rt::report::PageFiles::descriptionOfPreviewImage(at.window->at(image).text);
  // Each stage passes an empty value on, so a missing description, an unreadable file and a dump
  // that does not parse all end in the one message below.
  const std::optional<std::string> dumped =
      description.empty() ? std::nullopt : readSome(description);
  const std::optional<rt::report::Page> page =
      dumped ? rt::report::parseDump(*dumped) : std::nullopt;
  if (!page) {
    wrong = "the preview shows no page that can be read";
    return {};
  }
  std::vector<std::string> texts;
  for (const rt::report::Op& op : page->ops)
    if (op.kind == rt::report::OpKind::Text) texts.push_back(trimmed(op.text));
  return texts;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : ", ") + quoted(t);
  return out;
}

}  // namespace

rt::Step expectPageTexts(std::vector<std::string> texts, std::vector<std::string> absent) {
  rt::Step s;
  s.kind = rt::StepKind::ExpectAt;
  s.text = "page (" + std::to_string(texts.size()) + " texts)";
  s.at = [texts = std::move(texts), absent = std::move(absent)](const rt::Moment& at) {
    std::string wrong;
    const std::vector<std::string> shown = shownTexts(at, wrong);
    if (!wrong.empty()) return wrong;
    // The texts must appear in this order, but others may stand between them. On a page with A, B,
    // C, wanting A, C passes and C, A fails at A. Each match is used up, so wanting B twice needs
    // two of them.
    size_t next = 0;
    for (const std::string& want : texts) {
      const std::string w = trimmed(want);
      while (next < shown.size() && shown[next] != w) ++next;
      if (next == shown.size())
        return "expected the page to show " + quoted(w) + " after the texts before it; it shows " +
               joined(shown);
      ++next;
    }
    // Order does not matter here: one match anywhere on the page fails the step.
    for (const std::string& missing : absent)
      for (const std::string& t : shown)
        if (t == trimmed(missing)) return "expected the page not to show " + quoted(t);
    return std::string();
  };
  return s;
}

rt::Step expectOutputFile(std::string name, bool exists,
                          std::optional<std::vector<std::string>> lines) {
  rt::Step s;
  s.kind = rt::StepKind::ExpectAt;
  s.text = "file " + quoted(name);
  s.at = [name = std::move(name), exists,
          lines = std::move(lines)](const rt::Moment&) -> std::string {
    const std::optional<std::string> path = keoserv::outputPath(name);
    if (!path) return quoted(name) + " is no plain file name";
    const std::optional<std::string> bytes = readSome(*path);
    if (!exists) return bytes ? "expected no file " + quoted(name) + ", there is one" : "";
    if (!bytes) return "expected the file " + quoted(name) + ", there is none";
    // Without expected lines, it is enough that the file exists.
    if (!lines) return "";
    const std::string folder = keoserv::userOutputFolder() + "/";
    std::vector<std::string> found;
    std::istringstream in(*bytes);
    // A line of blanks only becomes empty but still counts: find_last_not_of gives npos, and npos
    // + 1 is 0, so the erase takes the whole line.
    for (std::string line; std::getline(in, line);) {
      // As for the file opened last: carriage returns and blanks ending a line do not count.
      line.erase(line.find_last_not_of("\r ") + 1);
      // The user's folder is removed from the start of a line, so a script can list bare file
      // names whoever runs it.
      if (line.rfind(folder, 0) == 0) line.erase(0, folder.size());
      found.push_back(std::move(line));
    }
    // The whole list must match, in number and order of lines.
    if (found == *lines) return "";
    return "expected " + quoted(name) + " to hold " + joined(*lines) + "; it holds " +
           joined(found);
  };
  return s;
}

}  // namespace host
