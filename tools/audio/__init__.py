"""Sound synthesis for the game's effects, music and ambience (standard library only)."""
