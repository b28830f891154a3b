/*
 * Draws laid-out pages with cairo and Pango, into a PDF of many pages or a PNG of one. Both ways
 * go through drawPage(), which expects the caller to have scaled the user space to thousandths of
 * an inch. PdfWriter holds its surface and context from the constructor until finish(), after
 * which add() does nothing.
 */
#include "runtime/report/render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

namespace rt::report {

namespace {

// A point is 1/72 inch, so a width of 8500 becomes 612 points.
constexpr double kPointsPerUnit = 72.0 / 1000.0;

// Red is in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
void setColor(cairo_t* cr, uint32_t bgr) {
  cairo_set_source_rgb(cr, (bgr & 0xFF) / 255.0, ((bgr >> 8) & 0xFF) / 255.0,
                       ((bgr >> 16) & 0xFF) / 255.0);
}

void drawText(cairo_t* cr, const Op& op) {
  cairo_save(cr);
  // Pango works in points here: one unit of the layout is one point of the sheet.
  cairo_translate(cr, op.x, op.y);
  // Undoes the page scale for this text alone, so a font size of 8 means 8 points on the sheet at
  // any output resolution.
  cairo_scale(cr, 1 / kPointsPerUnit, 1 / kPointsPerUnit);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoContext* context = pango_layout_get_context(layout);
  pango_cairo_context_set_resolution(context, 72);
  // The layout has to be told that its context changed, or it may keep measurements made with the
  // old resolution.
  pango_layout_context_changed(layout);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, op.font.typeface.c_str());
  pango_font_description_set_absolute_size(font, op.font.size * PANGO_SCALE);
  pango_font_description_set_weight(font, static_cast<PangoWeight>(op.font.weight));
  pango_font_description_set_style(font, op.font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, op.text.c_str(), -1);
  // Alignment and wrapping need a box: a width of 2000 gives 144 points. Without a width the text
  // runs on from x and breaks only at its own line breaks.
  if (op.width > 0) {
    pango_layout_set_width(layout, static_cast<int>(op.width * kPointsPerUnit * PANGO_SCALE));
    pango_layout_set_alignment(layout, op.align == Align::Right    ? PANGO_ALIGN_RIGHT
                                       : op.align == Align::Center ? PANGO_ALIGN_CENTER
                                                                   : PANGO_ALIGN_LEFT);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  setColor(cr, op.font.color);
  pango_cairo_show_layout(cr, layout);
  // The layout has its own copy of the description, and the text is already drawn.
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_restore(cr);
}

void drawImage(cairo_t* cr, const Op& op) {
  // On failure cairo returns a surface in an error state, not null, so the status is tested and
  // the surface is destroyed in either case.
  cairo_surface_t* img = cairo_image_surface_create_from_png(op.text.c_str());
  if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS && op.width > 0 && op.height > 0) {
    const int iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
    cairo_save(cr);
    cairo_translate(cr, op.x, op.y);
    // Stretches the image to fill its box without keeping proportions: 200 by 100 pixels in a box
    // of 1000 by 1000 scale by 5 and 10.
    cairo_scale(cr, static_cast<double>(op.width) / iw, static_cast<double>(op.height) / ih);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_surface_destroy(img);
}

// Draws the page with cairo's user space in thousandths of an inch.
void drawPage(cairo_t* cr, const Page& page) {
  for (const Op& op : page.ops) {
    switch (op.kind) {
      case OpKind::Text:
        drawText(cr, op);
        break;
      case OpKind::Line:
      case OpKind::Box:
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, op.pen > 0 ? op.pen : 10);
        if (op.kind == OpKind::Line) {
          cairo_move_to(cr, op.x, op.y);
          cairo_line_to(cr, op.x + op.width, op.y + op.height);
        } else {
          cairo_rectangle(cr, op.x, op.y, op.width, op.height);
        }
        // Stroking also clears the path, so the next line or box starts afresh.
        cairo_stroke(cr);
        break;
      case OpKind::Image:
        drawImage(cr, op);
        break;
    }
  }
}

}  // namespace

struct PdfWriter::State {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  bool pages = false;
};

// The size given here is only a start; add() sets the real one for each page.
PdfWriter::PdfWriter(const std::string& path) : s_(std::make_unique<State>()) {
  s_->surface =
      cairo_pdf_surface_create(path.c_str(), 8500 * kPointsPerUnit, 11000 * kPointsPerUnit);
  s_->cr = cairo_create(s_->surface);
}

// Closes a PDF whose owner never called finish(); the result is lost then.
PdfWriter::~PdfWriter() {
  finish();
}

void PdfWriter::add(const Page& page) {
  if (!s_->cr) return;
  // The size must be set before anything is drawn on the page.
  cairo_pdf_surface_set_size(s_->surface, page.width * kPointsPerUnit,
                             page.height * kPointsPerUnit);
  // Save and restore keep the scale from building up from page to page.
  cairo_save(s_->cr);
  cairo_scale(s_->cr, kPointsPerUnit, kPointsPerUnit);
  drawPage(s_->cr, page);
  cairo_restore(s_->cr);
  cairo_show_page(s_->cr);
  s_->pages = true;
}

bool PdfWriter::finish() {
  // A null context marks a finished writer, so a second call, as from the destructor, does nothing
  // and answers true.
  if (!s_->cr) return true;
  // Finishing writes out the rest of the file, so the status is read after it and before the
  // surface is released.
  cairo_surface_finish(s_->surface);
  const bool ok = cairo_surface_status(s_->surface) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(s_->cr);
  cairo_surface_destroy(s_->surface);
  s_->cr = nullptr;
  s_->surface = nullptr;
  return ok;
}

bool writePng(const Page& page, const std::string& path, double dpi) {
  const double scale = dpi / 1000.0;
  // Adding 0.5 rounds to the nearest pixel: at 96 dpi, 8500 by 11000 gives 816 by 1056.
  const int w = static_cast<int>(page.width * scale + 0.5);
  const int h = static_cast<int>(page.height * scale + 0.5);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  // A new image surface starts out black, so the sheet is painted white first.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  drawPage(cr, page);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace rt::report
