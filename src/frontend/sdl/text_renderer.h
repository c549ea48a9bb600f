#pragma once
// Draws UI texts with SDL2_ttf: lays the rich-text runs out in lines inside
// the text's rect (word wrap at the rect's width, '\n' breaks, the nine
// anchors), renders each same-style piece once in white and keeps it as a
// texture that is tinted per draw, so a label that does not change costs a
// cache lookup and a copy per frame. Fonts are opened per face and pixel
// size; pieces and layouts unused for a while are dropped.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

namespace ir::platform {
class Logger;
}

namespace ir::engine {
class Text;
struct TextRun;
}  // namespace ir::engine

namespace ir::frontend {

class TextRenderer {
public:
  TextRenderer(SDL_Renderer* renderer, const std::filesystem::path& fontDir, platform::Logger& log);
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  ~TextRenderer();

  // The regular face could be opened (without it no text is drawn).
  bool ok() const { return ok_; }

  // Draws `text` into `rect` (pixels); `pxPerUnit` converts the text's canvas
  // units (font size, outline width) to pixels; `alpha` multiplies every
  // colour (canvas groups).
  void Draw(const engine::Text& text, const SDL_FRect& rect, float pxPerUnit, float alpha);

  // A box (pixels) that holds everything Draw would draw for these
  // arguments, outline included; nullopt when it would draw nothing.
  std::optional<SDL_FRect> Bounds(const engine::Text& text, const SDL_FRect& rect, float pxPerUnit);

  // Ends a frame: drops pieces, layouts and fonts that have not been used
  // for a while.
  void EndFrame();

  size_t cachedPieces() const { return pieces_.size(); }

private:
  struct Piece {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
  };
  struct Item {
    std::string text;
    int face = 0;
    int pt = 0;
    std::optional<engine::Color> color;
    float x = 0;  // from the line's start
    float w = 0;
    float ascent = 0;
  };
  struct Line {
    std::vector<Item> items;
    float w = 0, h = 0, ascent = 0;
  };
  struct Layout {
    std::vector<Line> lines;
    float h = 0;
    uint64_t lastUsed = 0;
  };
  struct FontEntry {
    TTF_Font* font = nullptr;
    uint64_t lastUsed = 0;
  };

  TTF_Font* Font(int face, int pt);
  // Opens `face` at `pt` from its file's bytes, read once per face: a screen
  // asks for many sizes of the same face.
  TTF_Font* OpenFace(int face, int pt);
  int PointSizeFor(float pixels) const;
  const Layout& LayoutFor(const engine::Text& text, float pxPerUnit, float wrapWidth);
  // LayoutFor's passes: one run's words into the lines (a new line at '\n'
  // or where the next word passes `wrap` pixels), then the lines' widths
  // without trailing spaces and the layout's height.
  void PlaceRun(Layout& layout, const engine::TextRun& run, TTF_Font* font, int face, int pt, int wrap);
  void FinishLines(Layout& layout);
  Piece* PieceFor(const Item& item);

  SDL_Renderer* renderer_;
  platform::Logger* log_;
  std::array<std::filesystem::path, 4> faces_;  // regular, bold, italic, bold italic
  std::array<int, 4> synthStyle_{};             // TTF style to add when a face file is missing
  std::array<std::string, 4> faceBytes_;        // the face files' contents, read on first use
  bool ok_ = false;
  bool ttfInit_ = false;
  float heightPerPoint_ = 1.17f;
  uint64_t frame_ = 1;
  std::unordered_map<uint64_t, FontEntry> fonts_;
  std::unordered_map<std::string, Piece> pieces_;
  std::unordered_map<std::string, Layout> layouts_;
};

}  // namespace ir::frontend
