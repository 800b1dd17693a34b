// The game library's anchor: every game/ folder adds its own sources to tv_game.
namespace tolvarin_game_library {
int Anchor() { return 0; }
}  // namespace tolvarin_game_library
