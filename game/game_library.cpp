// Anchor of the game library; every area of the game adds its own sources beside it.
namespace mimic {
int GameLibraryAnchor() { return 0; }
}  // namespace mimic
