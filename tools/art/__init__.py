"""Pixel-art generators for the game's sprite sheets (standard library only)."""
