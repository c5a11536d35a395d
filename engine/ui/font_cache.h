#pragma once
// Text through SDL_ttf with one font that covers every language of the game, CJK included.
// The font path is a setting: MIMIC_FONT in the environment, else SetFontPath, else the Debian
// WenQuanYi Micro Hei font. Rendered strings are cached (per size, wrap width and alignment) as
// textures of the current renderer; colour is applied when drawing, so it costs no new texture.
#include <string>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::ui {

namespace Fonts {
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
void SetFontPath(const std::string& path);
const std::string& FontPath();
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
