/*
 * Turns strings into textures and pixel sizes, using one SDL_ttf font file that is opened once per
 * pixel size on demand. Drawing and measuring share one rasterising step but keep separate caches
 * under the same kind of key: textures in a most-recent-first list with an index, sizes in a plain
 * map. All state sits in one function-local object. A new font path drops open fonts, textures and
 * sizes alike, while a change of renderer drops only the textures.
 */
#include "engine/ui/font_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <list>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/render/backend.h"

namespace engine::ui::Fonts {
namespace {
// Limits the textures only; the map of measured sizes may pass 4 * 384 = 1536 entries before it is
// emptied.
constexpr std::size_t kMaxEntries = 384;

// The key is repeated here so that eviction from the tail of the list can find and erase the index
// entry.
struct Entry {
    std::string key;
    Rendered r;
};
struct State {
    std::string path;
    bool searched = false;  // the font has been looked up (it may not have been found)
    std::map<int, TTF_Font*> fonts;
    // Keyed by path, not by size: one failed open stops further tries at every size, and
    // SetFontPath does not clear it.
    std::set<std::string> failed;
    SDL_Renderer* renderer = nullptr;
    std::uint64_t generation = 0;  // of the renderer the textures belong to
    std::list<Entry> lru;  // most recent first
    // List iterators stay valid while other entries come and go and when splice moves their own,
    // so they can be stored. Each entry in `lru` has its one counterpart here.
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    std::unordered_map<std::string, Vec2> measured;
    // Fonts are closed at exit; textures go with their renderer.
    ~State() {
        for (auto& [size, f] : fonts) TTF_CloseFont(f);
        if (TTF_WasInit()) TTF_Quit();
    }
};
State& S() {
    static State s;
    return s;
}

bool StartTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    return true;
}

void DropTextures(bool destroy) {
    // Destroying a renderer frees its textures, so stored pointers may already be dead. They are
    // destroyed only if their renderer is still the current one; the generation tells apart a new
    // renderer that got the old one's address.
    destroy = destroy && S().renderer && S().renderer == render::Renderer() &&
              S().generation == render::RendererGeneration();
    for (auto& e : S().lru)
        if (destroy && e.r.texture) SDL_DestroyTexture(e.r.texture);
    S().lru.clear();
    S().index.clear();
}

std::string Key(const std::string& text, int size, int wrap, int align) {
    // The text comes last, after three numbers that cannot contain the separator, so a "|" inside
    // it cannot make two requests collide. "ab" at size 24, wrap 300, centred gives "24|300|1|ab".
    return std::to_string(size) + "|" + std::to_string(wrap) + "|" + std::to_string(align) + "|" + text;
}

// The caller owns the surface and must free it. Null means no font, empty text or a failed render.
SDL_Surface* RenderSurface(const std::string& text, int pixelSize, int wrapWidth, int align) {
    TTF_Font* font = Get(pixelSize);
    if (!font || text.empty()) return nullptr;
    // Alignment is a setting of the shared font, so it is set before each render; otherwise the
    // previous caller's choice would stick.
    TTF_SetFontWrappedAlign(font, align == 1 ? TTF_WRAPPED_ALIGN_CENTER : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Color white{255, 255, 255, 255};
    // A negative width is raised to 0 first, because the cast would turn -1 into 4294967295.
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(std::max(0, wrapWidth)));
}
}  // namespace

void SetFontPath(const std::string& path) {
    // Asking FontPath rather than reading the field runs the lookup if it is still due, so naming
    // the font already found keeps the caches.
    if (path == FontPath()) return;
    // Pointers handed out by Get end here, so callers must not hold them across a path change.
    for (auto& [size, f] : S().fonts) TTF_CloseFont(f);
    S().fonts.clear();
    DropTextures(true);
    S().measured.clear();
    S().path = path;
    S().searched = false;  // an empty path asks fontconfig again
}

std::string FindFontFile(const std::string& pattern) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string file;
    if (FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
        FcConfigSubstitute(config, want, FcMatchPattern);
        FcDefaultSubstitute(want);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, want, &result)) {
            FcChar8* path = nullptr;
            // The string belongs to `match`, so it is copied before that pattern is destroyed.
            if (result == FcResultMatch && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(want);
    }
    FcConfigDestroy(config);
    return file;
}

const std::string& FontPath() {
    State& s = S();
    if (s.path.empty() && !s.searched) {
        s.searched = true;
        // An empty variable counts as unset. The path is not checked here; Get reports a bad one
        // when it opens the file.
        if (const char* env = std::getenv("MIMIC_FONT"); env && *env) {
            s.path = env;
        } else {
            std::string family = kFontFamily;
            s.path = FindFontFile(family + ":lang=zh-cn");
            if (s.path.empty()) {
                std::string line = "No font: fontconfig finds none for '";
                line += family;
                line += "'; install fonts-wqy-microhei or set MIMIC_FONT to a font file";
                Log::Error(line);
            }
        }
    }
    return s.path;
}

TTF_Font* Get(int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    if (auto it = S().fonts.find(pixelSize); it != S().fonts.end()) return it->second;
    if (!StartTtf()) return nullptr;
    const std::string& path = FontPath();
    if (path.empty() || S().failed.count(path)) return nullptr;
    if (auto problem = CheckReadableFile(path, FileKind::Media)) {
        Log::Error("Cannot open font " + path + ": " + *problem);
        S().failed.insert(path);
        return nullptr;
    }
    // Face 0 is the first font of a collection file.
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), pixelSize, 0);
    if (!f) {
        Log::Error("Cannot open font " + path + ": " + TTF_GetError());
        S().failed.insert(path);
        return nullptr;
    }
    S().fonts[pixelSize] = f;
    return f;
}

// The cache keeps ownership of the returned texture. It can be destroyed by a later Render that
// evicts it, by ClearCache or by a new font path, so callers should ask again for each draw.
Rendered Render(SDL_Renderer* renderer, const std::string& text, int pixelSize, int wrapWidth, int align) {
    if (!renderer || text.empty()) return {};
    State& s = S();
    if (s.renderer != renderer || s.generation != render::RendererGeneration()) {
        DropTextures(false);  // textures of another renderer went with it
        s.renderer = renderer;
        s.generation = render::RendererGeneration();
    }
    std::string key = Key(text, pixelSize, wrapWidth, align);
    if (auto it = s.index.find(key); it != s.index.end()) {
        s.lru.splice(s.lru.begin(), s.lru, it->second);
        return it->second->r;
    }
    SDL_Surface* surface = RenderSurface(text, pixelSize, wrapWidth, align);
    if (!surface) return {};
    Rendered r;
    r.texture = SDL_CreateTextureFromSurface(renderer, surface);
    r.width = surface->w;
    r.height = surface->h;
    SDL_FreeSurface(surface);
    if (!r.texture) return {};
    SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    s.lru.push_front({key, r});
    s.index[key] = s.lru.begin();
    // The new entry sits at the front, so it is not the one evicted: at 385 entries the one unused
    // for longest goes. Its index entry is erased before pop_back, which destroys the key.
    while (s.lru.size() > kMaxEntries) {
        if (s.lru.back().r.texture) SDL_DestroyTexture(s.lru.back().r.texture);
        s.index.erase(s.lru.back().key);
        s.lru.pop_back();
    }
    return r;
}

Vec2 Measure(const std::string& text, int pixelSize, int wrapWidth) {
    if (text.empty()) return {};
    std::string key = Key(text, pixelSize, wrapWidth, 0);
    if (auto it = S().measured.find(key); it != S().measured.end()) return it->second;
    Vec2 size;
    if (SDL_Surface* surface = RenderSurface(text, pixelSize, wrapWidth, 0)) {
        size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
        SDL_FreeSurface(surface);
    }
    if (S().measured.size() > 4 * kMaxEntries) S().measured.clear();
    S().measured[key] = size;
    return size;
}

int cachedCount() { return static_cast<int>(S().lru.size()); }

void ClearCache() {
    DropTextures(true);
    S().measured.clear();
}

}  // namespace engine::ui::Fonts
