/*
 * Turns a page's drawing operations into the bytes of a placeable Windows metafile. wmfBytes
 * writes the mapping records, then walks the operations in order and appends their records to the
 * body held by one Writer. PageWriter stands between the two and remembers the pen, brush, font
 * and alignment in force, so a setting that already serves is not written again. The headers need
 * the body's size, its largest record and its object count, so finish builds them last and puts
 * them in front.
 */
#include "runtime/report/wmf.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rt::report {

namespace {

// Record functions.
constexpr uint16_t kSetBkMode = 0x0102, kSetMapMode = 0x0103, kSetTextAlign = 0x012E,
                   kSelectObject = 0x012D, kDeleteObject = 0x01F0, kSetWindowOrg = 0x020B,
                   kSetWindowExt = 0x020C, kSetTextColor = 0x0209, kCreatePen = 0x02FA,
                   kCreateFont = 0x02FB, kCreateBrush = 0x02FC, kMoveTo = 0x0214, kLineTo = 0x0213,
                   kRectangle = 0x041B, kTextOut = 0x0521, kStretchDib = 0x0F43, kEof = 0x0000;

// Objects in the metafile's table take the lowest free slot; the writer mirrors that.
class Writer {
 public:
  void u16(uint16_t v) {
    body_.push_back(static_cast<char>(v & 0xFF));
    body_.push_back(static_cast<char>(v >> 8));
  }
  // Values out of range stop at the limits instead of wrapping: 40000 is written as 32767, where a
  // bare cast would give -25536.
  void i16(int v) {
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767))));
  }
  void u32(uint32_t v) {
    u16(static_cast<uint16_t>(v & 0xFFFF));
    u16(static_cast<uint16_t>(v >> 16));
  }
  void bytes(std::string_view s) { body_.append(s); }

  // Starts a record; end() fills in its size.
  void begin(uint16_t function) {
    start_ = body_.size();
    u32(0);
    u16(function);
  }
  void end() {
    if (body_.size() % 2) body_.push_back('\0');
    // The size counts 16-bit words, its own two and the function included: a record with one
    // parameter is 8 bytes, so 4.
    const size_t words = (body_.size() - start_) / 2;
    for (int i = 0; i < 4; ++i) body_[start_ + i] = static_cast<char>((words >> (8 * i)) & 0xFF);
    maxRecord_ = std::max(maxRecord_, words);
  }

  // A player assigns slots itself as it meets create records, so each call must be followed by one
  // create record, in the same order, or later slot numbers would name other objects.
  int create() {
    auto free = std::find(used_.begin(), used_.end(), false);
    if (free == used_.end()) {
      used_.push_back(true);
      return static_cast<int>(used_.size()) - 1;
    }
    *free = true;
    return static_cast<int>(free - used_.begin());
  }
  void release(int slot) {
    begin(kDeleteObject);
    u16(static_cast<uint16_t>(slot));
    end();
    used_[slot] = false;
  }
  void select(int slot) {
    begin(kSelectObject);
    u16(static_cast<uint16_t>(slot));
    end();
  }

  std::string finish(const Page& page) {
    begin(kEof);
    end();
    std::string out;
    auto put16 = [&out](uint16_t v) {
      out.push_back(static_cast<char>(v & 0xFF));
      out.push_back(static_cast<char>(v >> 8));
    };
    // The placeable header, its checksum the XOR of its first ten words.
    std::array<uint16_t, 10> head = {0xCDD7,
                                     0x9AC6,
                                     0,
                                     0,
                                     0,
                                     static_cast<uint16_t>(page.width),
                                     static_cast<uint16_t>(page.height),
                                     1000,
                                     0,
                                     0};
    uint16_t sum = 0;
    for (uint16_t w : head) {
      put16(w);
      sum ^= w;
    }
    put16(sum);
    // The 9 is the header that follows; the placeable header is not counted. end() pads odd
    // records, so the body divides evenly.
    const size_t words = 9 + body_.size() / 2;
    put16(1);       // in memory
    put16(9);       // header words
    put16(0x0300);  // version
    put16(static_cast<uint16_t>(words & 0xFFFF));
    put16(static_cast<uint16_t>(words >> 16));
    // used_ grows only when every slot is taken and never shrinks, so its size is the most objects
    // held at once.
    put16(static_cast<uint16_t>(std::max<size_t>(used_.size(), 1)));
    put16(static_cast<uint16_t>(maxRecord_ & 0xFFFF));
    put16(static_cast<uint16_t>(maxRecord_ >> 16));
    put16(0);
    return out + body_;
  }

 private:
  std::string body_;
  size_t start_ = 0;
  size_t maxRecord_ = 3;
  std::vector<bool> used_;
};

// A negative height means character height rather than cell height. At 1000 units to the inch, 10
// points are 138.9, written as -139.
int fontHeight(int points) {
  return -static_cast<int>(std::lround(points * 1000.0 / 72.0));
}

// The page's objects: a pen, a brush and a font at a time, each replaced by creating the new
// one, selecting it and deleting the old.
class PageWriter {
 public:
  explicit PageWriter(Writer& w) : w_(w) {}

  void pen(int width) {
    // penWidth_ starts at 0, so without the test of pen_ a first request for width 0 would pass as
    // met and no pen would be created.
    if (pen_ >= 0 && penWidth_ == width) return;
    const int slot = w_.create();
    w_.begin(kCreatePen);
    w_.u16(0);  // solid
    w_.i16(width);
    w_.i16(0);
    w_.u32(0);  // black
    w_.end();
    swap(pen_, slot);
    penWidth_ = width;
  }

  void hollowBrush() {
    if (brush_ >= 0) return;
    const int slot = w_.create();
    w_.begin(kCreateBrush);
    w_.u16(1);  // BS_NULL: boxes are outlines
    w_.u32(0);
    w_.u16(0);
    w_.end();
    swap(brush_, slot);
  }

  void font(const Font& f) {
    if (font_ >= 0 && f == current_) return;
    const int slot = w_.create();
    w_.begin(kCreateFont);
    w_.i16(fontHeight(f.size));
    w_.i16(0);
    w_.i16(0);
    w_.i16(0);
    w_.i16(f.weight);
    std::string flags;
    flags += static_cast<char>(f.italic ? 1 : 0);
    flags += '\0';  // underline
    flags += '\0';  // strike out
    flags += '\0';  // ANSI character set
    flags += '\0';  // out precision
    flags += '\0';  // clip precision
    flags += '\0';  // quality
    flags += '\0';  // pitch and family
    w_.bytes(flags);
    // toWestern gives one byte per character, so the cut splits none; with its zero the name takes
    // at most 32 bytes.
    std::string face = toWestern(f.typeface).substr(0, 31);
    face.push_back('\0');
    w_.bytes(face);
    w_.end();
    swap(font_, slot);
    current_ = f;
    // The text colour is separate from the font object. colorSet_ forces the first record out even
    // for colour 0, the value color_ starts with.
    if (color_ != f.color || !colorSet_) {
      w_.begin(kSetTextColor);
      w_.u32(f.color & 0xFFFFFF);
      w_.end();
      color_ = f.color;
      colorSet_ = true;
    }
  }

  void align(Align a) {
    const uint16_t v = a == Align::Right ? 2 : a == Align::Center ? 6 : 0;  // with TA_TOP
    if (align_ == v) return;
    w_.begin(kSetTextAlign);
    w_.u16(v);
    w_.end();
    align_ = v;
  }

 private:
  // Selecting the new object first means the old one is no longer in use when it is deleted. Both
  // hold a slot for that moment, so the replacement for slot 0 lands in another slot and 0 becomes
  // free again.
  void swap(int& held, int slot) {
    w_.select(slot);
    if (held >= 0) w_.release(held);
    held = slot;
  }

  Writer& w_;
  int pen_ = -1, brush_ = -1, font_ = -1;
  int penWidth_ = 0;
  Font current_;
  uint32_t color_ = 0;
  bool colorSet_ = false;
  int align_ = -1;
};

// A PNG as a bottom-up 24-bit device-independent bitmap; empty when it does not read.
std::string dibOf(const std::string& file, int& width, int& height) {
  // Cairo returns a surface object even on failure, so the status decides, and the destroy below
  // applies either way.
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  std::string dib;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    width = cairo_image_surface_get_width(s);
    height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const cairo_format_t format = cairo_image_surface_get_format(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Bitmap rows end on a 4-byte boundary: a width of 5 needs 15 bytes and takes 16.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    auto put32 = [&dib](uint32_t v) {
      for (int i = 0; i < 4; ++i) dib.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put32(40);
    put32(static_cast<uint32_t>(width));
    put32(static_cast<uint32_t>(height));
    dib.push_back(1), dib.push_back(0);   // planes
    dib.push_back(24), dib.push_back(0);  // bits
    put32(0);
    put32(static_cast<uint32_t>(rowBytes * height));
    put32(0), put32(0), put32(0), put32(0);
    for (int y = height - 1; y >= 0; --y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      for (int x = 0; x < width; ++x) {
        uint32_t p = row[x];
        // Adding 255 - a lays a premultiplied colour over white: at a = 128, black (0) becomes 127
        // and white (128) becomes 255. A premultiplied colour is at most a, so the sum fits a
        // byte.
        unsigned a = format == CAIRO_FORMAT_ARGB32 ? (p >> 24) : 255;
        // Premultiplied over white.
        auto channel = [a](unsigned c) { return static_cast<char>(c + (255 - a)); };
        dib.push_back(channel(p & 0xFF));
        dib.push_back(channel((p >> 8) & 0xFF));
        dib.push_back(channel((p >> 16) & 0xFF));
      }
      for (int pad = width * 3; pad < rowBytes; ++pad) dib.push_back('\0');
    }
  }
  cairo_surface_destroy(s);
  return dib;
}

}  // namespace

// Writes one byte for each sequence it decodes, so callers may cut the result at any length. For
// é, 0xC3 0xA9, the sum is (3 << 6) | 0x29 = 0xE9.
std::string toWestern(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = 0;
    int len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
      len = 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
      cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
           (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
      len = 3;
    } else {
      cp = '?';
      // A four-byte lead skips its whole sequence and leaves one "?"; a stray byte or a cut-off
      // shorter sequence advances by one. i may pass the end, which the loop test allows.
      len = (c & 0xF8) == 0xF0 ? 4 : 1;
    }
    // The euro sign is the one code point above 0xFF with a byte of its own here.
    out += cp == 0x20AC ? '\x80' : cp < 0x100 ? static_cast<char>(cp) : '?';
    i += len;
  }
  return out;
}

std::string wmfBytes(const Page& page) {
  Writer w;
  w.begin(kSetMapMode);
  w.u16(8);  // anisotropic: the placeable header maps the window to the sheet
  w.end();
  w.begin(kSetWindowOrg);
  w.i16(0), w.i16(0);
  w.end();
  w.begin(kSetWindowExt);
  // Metafile parameters run last to first, so height comes before width, and y before x in the
  // records below.
  w.i16(page.height), w.i16(page.width);
  w.end();
  w.begin(kSetBkMode);
  w.u16(1);  // transparent
  w.end();
  PageWriter objects(w);
  for (const Op& op : page.ops) {
    switch (op.kind) {
      case OpKind::Text: {
        objects.font(op.font);
        objects.align(op.align);
        const std::string s = toWestern(op.text).substr(0, 4000);
        // The point given must match the alignment: x = 100 with width = 300 gives 400 for right
        // and 250 for centred text.
        const int x = op.align == Align::Right    ? op.x + op.width
                      : op.align == Align::Center ? op.x + op.width / 2
                                                  : op.x;
        w.begin(kTextOut);
        w.i16(static_cast<int>(s.size()));
        w.bytes(s);
        // The padding cannot be left to end(), because y and x follow and must start on a whole
        // word. The count above stays the unpadded length.
        if (s.size() % 2) w.bytes(std::string_view("\0", 1));
        w.i16(op.y);
        w.i16(x);
        w.end();
        break;
      }
      case OpKind::Line:
        objects.pen(op.pen);
        w.begin(kMoveTo);
        w.i16(op.y), w.i16(op.x);
        w.end();
        w.begin(kLineTo);
        w.i16(op.y + op.height), w.i16(op.x + op.width);
        w.end();
        break;
      case OpKind::Box:
        objects.pen(op.pen);
        objects.hollowBrush();
        w.begin(kRectangle);
        w.i16(op.y + op.height), w.i16(op.x + op.width), w.i16(op.y), w.i16(op.x);
        w.end();
        break;
      case OpKind::Image: {
        int iw = 0, ih = 0;
        const std::string dib = dibOf(op.text, iw, ih);
        // No record has been begun yet, so an unreadable image is skipped without leaving a
        // partial record.
        if (dib.empty()) break;
        w.begin(kStretchDib);
        w.u32(0x00CC0020);  // SRCCOPY
        w.u16(0);           // RGB colours
        w.i16(ih), w.i16(iw), w.i16(0), w.i16(0);
        w.i16(op.height), w.i16(op.width), w.i16(op.y), w.i16(op.x);
        w.bytes(dib);
        w.end();
        break;
      }
    }
  }
  return w.finish(page);
}

}  // namespace rt::report
