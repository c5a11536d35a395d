#pragma once
// Text through SDL_ttf with one font that covers every language of the game, CJK included.
// The font file is a setting: MIMIC_FONT in the environment, else SetFontPath, else the file that
// fontconfig picks for the family kFontFamily (with Chinese coverage asked for). Rendered strings
// are cached (per size, wrap width and alignment) as textures of the current renderer; colour is
// applied when drawing, so it costs no new texture. Strings are rasterised at the pixel size they
// are shown at, so text stays sharp at any screen size.
#include <string>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::ui {

namespace Fonts {
// The family asked of fontconfig (Debian's fonts-wqy-microhei); any CJK family it prefers will do.
inline constexpr const char* kFontFamily = "WenQuanYi Micro Hei";
void SetFontPath(const std::string& path);
// Empty when fontconfig finds no font (one error line says so).
const std::string& FontPath();
// The file fontconfig picks for a family pattern, e.g. "WenQuanYi Micro Hei:lang=zh-cn"; empty
// when it finds none.
std::string FindFontFile(const std::string& pattern);
// Null (with one error line per path) when the font cannot be opened.
TTF_Font* Get(int pixelSize);

struct Rendered {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};
// align: 0 left, 1 centre, 2 right (for wrapped lines). wrapWidth 0 breaks at line feeds only.
Rendered Render(SDL_Renderer* renderer, const std::string& text, int pixelSize, int wrapWidth, int align);
// Size in pixels without drawing.
Vec2 Measure(const std::string& text, int pixelSize, int wrapWidth);
int cachedCount();
void ClearCache();
}  // namespace Fonts

}  // namespace engine::ui
