/*
 * Turns a text into tinted texture copies on an SDL renderer, using three caches: layouts,
 * rendered pieces and fonts. Draw and Bounds both start from LayoutFor, which cuts runs into
 * words, measures them and stores lines of items; Draw then asks PieceFor for each item's white
 * texture. Items name a face and point size rather than hold a font pointer, so the caches can
 * drop entries independently. Nothing is drawn unless the constructor could open the regular font.
 * EndFrame, called once after a frame's drawing, advances the frame number by which entries age.
 */
#include "frontend/sdl/text_renderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/text.h"
#include "frontend/sdl/sdl_color.h"
#include "platform/file_io.h"
#include "platform/log.h"

namespace ir::frontend {

namespace {

constexpr uint64_t kKeepFrames = 90;  // unused pieces and layouts live this long
constexpr int kMinPoint = 1, kMaxPoint = 400;

SDL_Color White() { return SDL_Color{255, 255, 255, 255}; }

// Splits text into pieces that may start a new line: words with the spaces
// after them; '\n' is its own piece.
std::vector<std::string> Tokens(const std::string& s) {
  // Joined again, the tokens give back the input: "a  b\nc" becomes "a  ", "b", "\n" and "c".
  // Splitting by bytes is fine for UTF-8, whose multi-byte characters contain neither a space nor
  // a newline byte.
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < s.size(); ++i) {
    const char ch = s[i];
    if (ch == '\n') {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
      out.emplace_back("\n");
      continue;
    }
    cur.push_back(ch);
    if (ch == ' ' && (i + 1 >= s.size() || s[i + 1] != ' ')) {
      out.push_back(std::move(cur));
      cur.clear();
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontDir, platform::Logger& log)
    : renderer_(renderer), log_(&log) {
  if (TTF_Init() != 0) {  // counted: every TTF_Init has its TTF_Quit
    log_->Error(fmt::format("frontend: the font library did not start ({}); texts are not drawn", TTF_GetError()));
    return;
  }
  // Set before the font checks, so the destructor also quits the library after the early returns
  // below.
  ttfInit_ = true;
  const char* files[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                          "DejaVuSans-BoldOblique.ttf"};
  // Both tables are indexed by bold as 1 plus italic as 2, the same sum LayoutFor computes as the
  // face.
  const int synth[4] = {TTF_STYLE_NORMAL, TTF_STYLE_BOLD, TTF_STYLE_ITALIC, TTF_STYLE_BOLD | TTF_STYLE_ITALIC};
  std::error_code ec;
  const auto regular = fontDir / files[0];
  if (!std::filesystem::exists(regular, ec)) {
    log_->Error(fmt::format("frontend: font file {} not found (package fonts-dejavu-core); texts are not drawn",
                            regular.string()));
    return;
  }
  for (int i = 0; i < 4; ++i) {
    const auto path = fontDir / files[i];
    if (std::filesystem::exists(path, ec)) {
      faces_[static_cast<size_t>(i)] = path;
    } else {
      faces_[static_cast<size_t>(i)] = regular;
      synthStyle_[static_cast<size_t>(i)] = synth[i];
      log_->Warning(fmt::format("frontend: font file {} not found; using {} with a drawn style", path.string(),
                                regular.string()));
    }
  }
  // A large probe size keeps the rounding of the whole-pixel height small in the ratio. The probe
  // bypasses Font, so it is closed here and not by the cache.
  TTF_Font* probe = OpenFace(0, 64);
  if (!probe) {
    log_->Error(fmt::format("frontend: font file {} could not be read ({}); texts are not drawn", regular.string(),
                            TTF_GetError()));
    return;
  }
  heightPerPoint_ = static_cast<float>(TTF_FontHeight(probe)) / 64.0f;
  TTF_CloseFont(probe);
  // Set last, so each early return leaves drawing off; a zero ratio would make PointSizeFor divide
  // by zero.
  ok_ = heightPerPoint_ > 0;
}

TextRenderer::~TextRenderer() {
  for (auto& [key, piece] : pieces_)
    if (piece.texture) SDL_DestroyTexture(piece.texture);
  for (auto& [key, entry] : fonts_) TTF_CloseFont(entry.font);
  if (ttfInit_) TTF_Quit();
}

int TextRenderer::PointSizeFor(float pixels) const {
  // Sizes ask for a line height, not a point size: if the probe was 75 px high the ratio is
  // 1.171875, and 30 px gives 25.6, rounded to 26 pt.
  const int pt = static_cast<int>(std::lround(pixels / heightPerPoint_));
  return std::clamp(pt, kMinPoint, kMaxPoint);
}

TTF_Font* TextRenderer::Font(int face, int pt) {
  const uint64_t key = (static_cast<uint64_t>(face) << 32) | static_cast<uint32_t>(pt);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.font;
  }
  const auto& path = faces_[static_cast<size_t>(face)];
  TTF_Font* font = OpenFace(face, pt);
  if (!font) {
    log_->Error(fmt::format("frontend: font {} at {} pt could not be opened ({})", path.string(), pt, TTF_GetError()));
    return nullptr;
  }
  // Set once on opening, so that measuring and rendering both use the drawn style.
  if (synthStyle_[static_cast<size_t>(face)] != TTF_STYLE_NORMAL)
    TTF_SetFontStyle(font, synthStyle_[static_cast<size_t>(face)]);
  fonts_[key] = {font, frame_};
  return font;
}

TTF_Font* TextRenderer::OpenFace(int face, int pt) {
  std::string& bytes = faceBytes_[static_cast<size_t>(face)];
  const auto& path = faces_[static_cast<size_t>(face)];
  if (bytes.empty()) {
    if (std::optional<std::string> read = platform::ReadWholeFile(path)) bytes = std::move(*read);
  }
  // A file that cannot be read is left to the font library, which says why.
  if (bytes.empty()) return TTF_OpenFont(path.string().c_str(), pt);
  // The stream reads from bytes without copying, so faceBytes_ must stay unchanged while a font is
  // open; the destructor closes the fonts before the members go. The 1 hands the stream to the
  // font library, which frees it with the font.
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return memory ? TTF_OpenFontRW(memory, 1, pt) : nullptr;
}

const TextRenderer::Layout& TextRenderer::LayoutFor(const engine::Text& text, float pxPerUnit, float wrapWidth) {
  const int basePx = static_cast<int>(std::lround(text.fontSize * pxPerUnit * 8));  // 1/8 px steps
  const int wrap = wrapWidth > 0 ? static_cast<int>(std::lround(wrapWidth)) : 0;
  std::string key = fmt::format("{}|{}|{}|{}|", basePx, wrap, static_cast<int>(text.fontStyle), text.richText ? 1 : 0);
  // The text comes last, so a '|' in it cannot be mistaken for a field separator. The text's own
  // colour is not in the key because Draw looks it up each time.
  key += text.text();
  auto found = layouts_.find(key);
  if (found != layouts_.end()) {
    found->second.lastUsed = frame_;
    return found->second;
  }

  const bool styleBold =
      text.fontStyle == engine::FontStyle::Bold || text.fontStyle == engine::FontStyle::BoldAndItalic;
  const bool styleItalic =
      text.fontStyle == engine::FontStyle::Italic || text.fontStyle == engine::FontStyle::BoldAndItalic;
  Layout layout;
  layout.lastUsed = frame_;
  // PlaceRun works on lines.back(), so there must be one line from the start.
  layout.lines.emplace_back();
  for (const engine::TextRun& run : text.runs()) {
    const int face = ((run.bold || styleBold) ? 1 : 0) + ((run.italic || styleItalic) ? 2 : 0);
    const float px = (run.size > 0 ? run.size : text.fontSize) * pxPerUnit;
    const int pt = PointSizeFor(px);
    if (TTF_Font* font = Font(face, pt)) PlaceRun(layout, run, font, face, pt, wrap);
  }
  FinishLines(layout);
  // Map nodes do not move on insertion, so the reference holds until EndFrame erases the entry.
  return layouts_.emplace(std::move(key), std::move(layout)).first->second;
}

void TextRenderer::PlaceRun(Layout& layout, const engine::TextRun& run, TTF_Font* font, int face, int pt, int wrap) {
  const float ascent = static_cast<float>(TTF_FontAscent(font));
  const float height = static_cast<float>(TTF_FontHeight(font));
  for (const std::string& token : Tokens(run.text)) {
    if (token == "\n") {
      Line& line = layout.lines.back();
      // On an empty line the newline gives the line the font's height, or a blank line would take
      // no room.
      if (line.items.empty()) {
        line.h = std::max(line.h, height);
        line.ascent = std::max(line.ascent, ascent);
      }
      layout.lines.emplace_back();
      continue;
    }
    int w = 0, h = 0;
    TTF_SizeUTF8(font, token.c_str(), &w, &h);
    Line* line = &layout.lines.back();
    // With wrap 100, a line at 70 and a 40 px word give 110, so the word moves down. The empty
    // check keeps a word wider than the wrap from leaving an empty line before it; it stays whole
    // and sticks out.
    if (wrap > 0 && !line->items.empty() && line->w + static_cast<float>(w) > static_cast<float>(wrap)) {
      // A space that ends the line takes no room.
      layout.lines.emplace_back();
      line = &layout.lines.back();
    }
    Item* last = line->items.empty() ? nullptr : &line->items.back();
    // Words of the same look join into one item, hence one texture. The joined text is measured
    // afresh because kerning and rounding can make it differ from the sum of its parts.
    if (last && last->face == face && last->pt == pt && last->color == run.color) {
      last->text += token;
      int mw = 0, mh = 0;
      TTF_SizeUTF8(font, last->text.c_str(), &mw, &mh);
      last->w = static_cast<float>(mw);
    } else {
      Item item;
      item.text = token;
      item.face = face;
      item.pt = pt;
      item.color = run.color;
      item.x = line->w;
      item.w = static_cast<float>(w);
      item.ascent = ascent;
      line->items.push_back(std::move(item));
    }
    // Trailing spaces still count here, so that the next item starts after them; FinishLines takes
    // them off.
    line->w = line->items.back().x + line->items.back().w;
    line->h = std::max(line->h, height);
    line->ascent = std::max(line->ascent, ascent);
  }
}

void TextRenderer::FinishLines(Layout& layout) {
  for (Line& line : layout.lines) {
    // Trailing spaces do not count for alignment.
    if (!line.items.empty()) {
      Item& last = line.items.back();
      // Only the line's width is cut, not the item's: an item at x 40 whose text measures 35
      // without its end spaces gives 75. An item of nothing but spaces finds npos and keeps its
      // width.
      const size_t end = last.text.find_last_not_of(' ');
      if (end != std::string::npos && end + 1 < last.text.size()) {
        if (TTF_Font* font = Font(last.face, last.pt)) {
          int mw = 0, mh = 0;
          TTF_SizeUTF8(font, last.text.substr(0, end + 1).c_str(), &mw, &mh);
          line.w = last.x + static_cast<float>(mw);
        }
      }
    }
    layout.h += line.h;
  }
}

TextRenderer::Piece* TextRenderer::PieceFor(const Item& item) {
  // The colour is not in the key, so items that differ only in colour share a texture.
  std::string key = fmt::format("{}|{}|", item.face, item.pt);
  key += item.text;
  auto it = pieces_.find(key);
  if (it != pieces_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  // Stored even when rendering fails: the null texture makes Draw skip the item, and rendering is
  // not tried again until the entry is dropped.
  Piece piece;
  piece.lastUsed = frame_;
  if (TTF_Font* font = Font(item.face, item.pt)) {
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, item.text.c_str(), White())) {
      piece.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      piece.w = surface->w;
      piece.h = surface->h;
      SDL_FreeSurface(surface);
      if (piece.texture) SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_BLEND);
    }
  }
  return &pieces_.emplace(std::move(key), piece).first->second;
}

void TextRenderer::Draw(const engine::Text& text, const SDL_FRect& rect, float pxPerUnit, float alpha) {
  if (!ok_ || text.text().empty() || pxPerUnit <= 0) return;
  const Layout& layout = LayoutFor(text, pxPerUnit, rect.w);

  // The value is read as row * 3 + column: 5 gives column 2 and row 1, the right edge at mid
  // height.
  const int anchor = static_cast<int>(text.alignment);
  const int column = anchor % 3;  // 0 left, 1 centre, 2 right
  const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
  float y = rect.y;
  if (row == 1) y = rect.y + (rect.h - layout.h) * 0.5f;
  if (row == 2) y = rect.y + rect.h - layout.h;

  const bool outline = text.outlineColor.a > 0 && text.outlineWidth > 0;
  const float ow = text.outlineWidth * pxPerUnit;
  static constexpr float kOffsets[8][2] = {{-1, 0},        {1, 0},        {0, -1},       {0, 1},
                                           {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};
  for (const Line& line : layout.lines) {
    float x = rect.x;
    if (column == 1) x = rect.x + (rect.w - line.w) * 0.5f;
    if (column == 2) x = rect.x + rect.w - line.w;
    for (const Item& item : line.items) {
      Piece* piece = PieceFor(item);
      if (!piece || !piece->texture) continue;
      // Items of different sizes share a baseline: with a line ascent of 30, an item of ascent 20
      // sits 10 px lower.
      SDL_FRect dst{std::round(x + item.x), std::round(y + line.ascent - item.ascent), static_cast<float>(piece->w),
                    static_cast<float>(piece->h)};
      // The tint is state on a cached texture that other items may share, so it is set before each
      // use; the outline goes first so that the fill covers its middle.
      if (outline) {
        const engine::Color oc = text.outlineColor;
        SDL_SetTextureColorMod(piece->texture, ToByte(oc.r), ToByte(oc.g), ToByte(oc.b));
        SDL_SetTextureAlphaMod(piece->texture, ToByte(oc.a * alpha));
        for (const auto& o : kOffsets) {
          SDL_FRect od = dst;
          od.x += o[0] * ow;
          od.y += o[1] * ow;
          SDL_RenderCopyF(renderer_, piece->texture, nullptr, &od);
        }
      }
      const engine::Color c = item.color.value_or(text.color);
      SDL_SetTextureColorMod(piece->texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
      SDL_SetTextureAlphaMod(piece->texture, ToByte(c.a * alpha));
      SDL_RenderCopyF(renderer_, piece->texture, nullptr, &dst);
    }
    y += line.h;
  }
}

std::optional<SDL_FRect> TextRenderer::Bounds(const engine::Text& text, const SDL_FRect& rect, float pxPerUnit) {
  if (!ok_ || text.text().empty() || pxPerUnit <= 0) return std::nullopt;
  // Placement repeats Draw's arithmetic, so a change to one must be made in the other or the box
  // no longer covers the drawing.
  const Layout& layout = LayoutFor(text, pxPerUnit, rect.w);
  const int anchor = static_cast<int>(text.alignment);
  const int column = anchor % 3, row = anchor / 3;
  float y = rect.y;
  if (row == 1) y = rect.y + (rect.h - layout.h) * 0.5f;
  if (row == 2) y = rect.y + rect.h - layout.h;
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const Line& line : layout.lines) {
    float x = rect.x;
    if (column == 1) x = rect.x + (rect.w - line.w) * 0.5f;
    if (column == 2) x = rect.x + rect.w - line.w;
    for (const Item& item : line.items) {
      // A piece is as wide as its font measures it and reaches at most a
      // line's height below the line's baseline.
      const float left = x + item.x, top = y + line.ascent - item.ascent;
      const float right = left + item.w, bottom = y + line.ascent + line.h;
      if (!any) {
        x0 = left, y0 = top, x1 = right, y1 = bottom;
        any = true;
      }
      x0 = std::min(x0, left);
      y0 = std::min(y0, top);
      x1 = std::max(x1, right);
      y1 = std::max(y1, bottom);
    }
    y += line.h;
  }
  if (!any) return std::nullopt;
  // Rounding of the pieces' places, and the outline's offsets.
  float pad = 2;
  if (text.outlineColor.a > 0 && text.outlineWidth > 0) pad += text.outlineWidth * pxPerUnit;
  return SDL_FRect{x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

void TextRenderer::EndFrame() {
  // This is the frame just drawn: entries used in it have age 0, and lastUsed is never above now,
  // so the unsigned subtraction cannot wrap.
  const uint64_t now = frame_++;
  if (now % 30 != 0) return;  // sweep twice a second at 30 fps
  for (auto it = pieces_.begin(); it != pieces_.end();) {
    // With a sweep every 30 frames, an entry goes after 91 to 120 frames without use.
    if (now - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = pieces_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = layouts_.begin(); it != layouts_.end();) {
    if (now - it->second.lastUsed > kKeepFrames)
      it = layouts_.erase(it);
    else
      ++it;
  }
  // Drawing cached pieces does not ask for a font, so one may close while its pieces live on; Font
  // opens it again when a new layout or piece needs it.
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    if (now - it->second.lastUsed > kKeepFrames) {
      TTF_CloseFont(it->second.font);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ir::frontend
