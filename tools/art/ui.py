"""Interface pieces: panels and buttons (nine-slice), sliders, the joystick, skill buttons,
bars, skill icons, avatar frames and small icons."""
import math

from .canvas import Canvas
from .palette import (STONE, YELLOW, RED, CYAN, GREEN, PURPLE, STEEL, WOOD, WHITE, BLACK, OUTLINE,
                      BONE, alpha)
from . import hero, story


def _frame(w, h, fill, edge, light, dark, rivets=False):
    c = Canvas(w, h)
    c.rect(0, 0, w, h, OUTLINE)
    c.rect(1, 1, w - 2, h - 2, edge)
    c.hline(2, w - 3, 1, light)
    c.vline(1, 2, h - 3, light)
    c.hline(2, w - 3, h - 2, dark)
    c.vline(w - 2, 2, h - 3, dark)
    c.rect(3, 3, w - 6, h - 6, OUTLINE)
    c.rect(4, 4, w - 8, h - 8, fill)
    if rivets:
        for x, y in ((2, 2), (w - 3, 2), (2, h - 3), (w - 3, h - 3)):
            c.set(x, y, YELLOW[2])
    return c


def panel():
    return _frame(48, 48, alpha(STONE[1], 240), STONE[3], STONE[4], STONE[2], rivets=True)


def button(pressed):
    c = Canvas(48, 16)
    c.rect(0, 0, 48, 16, OUTLINE)
    if pressed:
        c.rect(1, 2, 46, 13, STONE[2])
        c.hline(1, 46, 2, STONE[1])
    else:
        c.rect(1, 1, 46, 13, STONE[3])
        c.hline(2, 45, 1, STONE[4])
        c.hline(1, 46, 14, STONE[1])
    return c


def slider_bar(fill):
    c = Canvas(48, 8)
    c.rect(0, 0, 48, 8, OUTLINE)
    if fill:
        c.rect(1, 1, 46, 6, CYAN[2])
        c.hline(1, 46, 1, CYAN[3])
        c.hline(1, 46, 6, CYAN[1])
    else:
        c.rect(1, 1, 46, 6, STONE[0])
        c.hline(1, 46, 6, STONE[2])
    return c


def slider_knob():
    c = Canvas(10, 14)
    c.rect(1, 1, 8, 12, STEEL[2])
    c.rect(1, 1, 8, 2, STEEL[3])
    c.rect(1, 11, 8, 2, STEEL[1])
    c.vline(4, 4, 9, STEEL[1])
    c.vline(5, 4, 9, STEEL[3])
    return c.outlined()


def disc(d, fill, edge, width=2):
    c = Canvas(d, d)
    r = d / 2
    c.ellipse(r, r, r - 0.5, r - 0.5, fill)
    c.ring(r, r, r - 0.3, r - 0.3 - width, edge)
    return c


def joystick_base():
    c = disc(48, alpha(BLACK, 90), alpha(STONE[4], 170))
    for k in range(4):  # direction notches
        a = k * math.pi / 2
        x, y = 24 + math.cos(a) * 18, 24 + math.sin(a) * 18
        c.ellipse(x, y, 1.5, 1.5, alpha(STONE[5], 170))
    return c


def joystick_knob():
    c = Canvas(24, 24)
    c.shaded_ellipse(12, 12, 11, 11, [alpha(STONE[2], 220), alpha(STONE[3], 220), alpha(STONE[4], 220), alpha(STONE[5], 220)])
    c.ring(12, 12, 11.5, 10.6, alpha(OUTLINE, 230))
    return c


def skill_frame():
    c = Canvas(32, 32)
    c.ellipse(16, 16, 15.5, 15.5, OUTLINE)
    c.ellipse(16, 16, 14.5, 14.5, STONE[3])
    c.ring(16, 16, 14.5, 13.5, STONE[4])
    c.ellipse(16, 16, 12.5, 12.5, OUTLINE)
    c.ellipse(16, 16, 11.5, 11.5, alpha(STONE[1], 200))
    return c


def cooldown_mask():
    """Filled radially by the skill button while a cool-down runs."""
    c = Canvas(32, 32)
    c.ellipse(16, 16, 11.5, 11.5, alpha(BLACK, 170))
    return c


def bar_frame():
    c = Canvas(64, 12)
    c.rect(0, 0, 64, 12, OUTLINE)
    c.rect(1, 1, 62, 10, STONE[3])
    c.hline(1, 62, 1, STONE[4])
    c.rect(2, 2, 60, 8, BLACK)
    return c


def bar_fill(ramp):
    c = Canvas(60, 8)
    c.rect(0, 0, 60, 8, ramp[1])
    c.hline(0, 59, 0, ramp[2])
    c.hline(0, 59, 1, ramp[2])
    c.hline(0, 59, 7, ramp[0])
    return c


def icon_slash():
    c = Canvas(24, 24)
    for k in range(30):
        t = k / 29.0
        a = math.radians(150 - 120 * t)
        w = 1 + 2.5 * math.sin(math.pi * t)
        for r in range(int(10 - w), 11):
            c.set(round(12 + r * math.cos(a)), round(16 - r * math.sin(a)), WHITE if r > 9 - w * 0.4 else CYAN[3])
    c.line(6, 19, 16, 9, STEEL[2])  # the blade across the arc
    c.line(7, 19, 17, 9, STEEL[1])
    c.line(4, 17, 8, 21, YELLOW[1])
    return c.outlined()


def icon_bolt():
    c = Canvas(24, 24)
    c.poly([(13, 2), (6, 13), (11, 13), (9, 22), (18, 9), (13, 9), (16, 2)], CYAN[2])
    c.line(13, 3, 8, 12, CYAN[4])
    return c.outlined()


def icon_dash():
    c = Canvas(24, 24)
    for k, x in enumerate((4, 10)):  # two chevrons with speed lines
        col = CYAN[2] if k else alpha(CYAN[2], 150)
        c.poly([(x, 4), (x + 5, 4), (x + 11, 12), (x + 5, 20), (x, 20), (x + 6, 12)], col)
    c.hline(1, 5, 8, STONE[4])
    c.hline(0, 4, 12, STONE[4])
    c.hline(1, 5, 16, STONE[4])
    return c.outlined()


def icon_channel():
    c = Canvas(24, 24)
    c.ellipse(12, 12, 9, 9, alpha(PURPLE[2], 120))
    for k in range(3):
        for t in range(16):
            a = k * 2 * math.pi / 3 + t * 0.3
            r = 9 - t * 0.5
            c.set(round(12 + math.cos(a) * r), round(12 + math.sin(a) * r), PURPLE[4] if t > 8 else PURPLE[3])
    c.ellipse(12, 12, 2.5, 2.5, WHITE)
    return c.outlined()


def icon_lockon():
    c = Canvas(24, 24)
    c.ring(12, 12, 8, 6.8, RED[2])
    for x0, y0, x1, y1 in ((12, 1, 12, 6), (12, 18, 12, 23), (1, 12, 6, 12), (18, 12, 23, 12)):
        c.line(x0, y0, x1, y1, RED[3])
    c.rect(11, 11, 2, 2, WHITE)
    return c.outlined()


def lockon_mark():
    """Brackets drawn around the locked-on monster."""
    c = Canvas(16, 16)
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        x = 1 if sx == 0 else 11
        y = 1 if sy == 0 else 14
        c.hline(x, x + 3, y, RED[3])
        c.vline(1 if sx == 0 else 14, 1 if sy == 0 else 11, (1 if sy == 0 else 11) + 3, RED[3])
    return c.outlined()


def avatar_frame(active):
    ramp = (PURPLE[2], PURPLE[3], PURPLE[1]) if active else (STONE[3], STONE[4], STONE[2])
    c = _frame(36, 36, alpha(BLACK, 0), ramp[0], ramp[1], ramp[2], rivets=True)
    for y in range(4, 32):
        for x in range(4, 32):
            c.px[y * 36 + x] = None
    return c


def avatar_hero():
    """The hero's head from its idle frame, doubled, on a dark tile."""
    src = hero.frame("idle", 0)
    c = Canvas(28, 28)
    c.rect(0, 0, 28, 28, STONE[0])
    for y in range(14):
        for x in range(14):
            p = src.get(x + 5, y + 0)
            if p is not None:
                c.rect(x * 2, y * 2 + 2, 2, 2, p)
    return c


def coin_icon():
    c = Canvas(12, 12)
    c.ellipse(6, 6, 5, 5, YELLOW[1])
    c.ellipse(5.6, 5.6, 3.8, 3.8, YELLOW[2])
    c.vline(6, 3, 8, YELLOW[0])
    c.set(4, 3, YELLOW[3])
    return c.outlined()


def action_icon():
    """The interact button: an open hand."""
    c = Canvas(24, 24)
    for x, top in ((7, 6), (10, 4), (13, 4), (16, 6)):
        c.rect(x, top, 2, 10, BONE[2])
    c.rect(7, 12, 11, 7, BONE[2])
    c.poly([(4, 12), (6, 11), (8, 15), (7, 17)], BONE[2])
    c.hline(8, 16, 18, BONE[1])
    return c.outlined()


def card():
    return _frame(48, 64, STONE[1], WOOD[2], WOOD[3], WOOD[1], rivets=True)


def bubble():
    c = Canvas(24, 24)
    c.rect(2, 0, 20, 24, WHITE)
    c.rect(0, 2, 24, 20, WHITE)
    c.rect(1, 1, 22, 22, WHITE)
    return c.outlined()


def bubble_tail():
    c = Canvas(8, 6)
    c.poly([(1, 0), (7, 0), (2, 5)], WHITE)
    return c


def level_icon(state):
    c = Canvas(24, 24)
    ramp = {"locked": STONE[1:5], "open": [RED[1], RED[2], RED[3], RED[4]], "cleared": GREEN[1:5]}[state]
    c.shaded_ellipse(12, 12, 10, 10, ramp)
    if state == "locked":
        c.rect(8, 11, 8, 7, STEEL[1])
        c.ring(12, 11, 3.5, 2.2, STEEL[1])
    elif state == "open":
        c.shaded_ellipse(12, 11, 4, 3.5, BONE[1:])
        c.set(10, 11, OUTLINE)
        c.set(13, 11, OUTLINE)
    else:
        c.line(7, 12, 10, 16, WHITE)
        c.line(10, 16, 17, 8, WHITE)
    return c.outlined()


def marker():
    c = Canvas(12, 12)
    c.poly([(1, 1), (11, 1), (6, 10)], YELLOW[2])
    c.hline(2, 10, 2, YELLOW[3])
    return c.outlined()


def toggle(on):
    c = Canvas(16, 16)
    c.rect(1, 1, 14, 14, STONE[0])
    c.rect(2, 2, 12, 12, STONE[2])
    if on:
        c.line(4, 8, 7, 11, GREEN[3])
        c.line(7, 11, 12, 4, GREEN[3])
        c.line(4, 9, 7, 12, GREEN[2])
    return c.outlined()


def arrow():
    c = Canvas(10, 8)
    c.poly([(1, 1), (9, 1), (5, 6)], STONE[5])
    return c


def build(sheet):
    sheet.add("ui_panel_0", panel(), border=[8, 8, 8, 8])
    sheet.add("ui_button_normal_0", button(False), border=[4, 4, 4, 4])
    sheet.add("ui_button_pressed_0", button(True), border=[4, 4, 4, 4])
    sheet.add("ui_slider_bar_0", slider_bar(False), border=[3, 3, 3, 3])
    sheet.add("ui_slider_fill_0", slider_bar(True), border=[3, 3, 3, 3])
    sheet.add("ui_slider_knob_0", slider_knob())
    sheet.add("ui_joystick_base_0", joystick_base())
    sheet.add("ui_joystick_knob_0", joystick_knob())
    sheet.add("ui_skill_frame_0", skill_frame())
    sheet.add("ui_skill_cooldown_0", cooldown_mask())
    sheet.add("ui_bar_frame_0", bar_frame(), border=[4, 4, 4, 4])
    sheet.add("ui_bar_hp_0", bar_fill(RED[1:4]))
    sheet.add("ui_bar_exp_0", bar_fill(YELLOW[0:3]))
    sheet.add("ui_bar_boss_0", bar_fill(PURPLE[1:4]))
    sheet.add("ui_bar_progress_0", bar_fill(CYAN[1:4]))
    sheet.add("ui_icon_slash_0", icon_slash())
    sheet.add("ui_icon_bolt_0", icon_bolt())
    sheet.add("ui_icon_dash_0", icon_dash())
    sheet.add("ui_icon_channel_0", icon_channel())
    sheet.add("ui_icon_lockon_0", icon_lockon())
    sheet.add("ui_lockon_mark_0", lockon_mark())
    sheet.add("ui_avatar_frame_0", avatar_frame(False), border=[6, 6, 6, 6])
    sheet.add("ui_avatar_frame_1", avatar_frame(True), border=[6, 6, 6, 6])
    sheet.add("ui_avatar_hero_0", avatar_hero())
    sheet.add("ui_icon_coin_0", coin_icon())
    sheet.add("ui_icon_action_0", action_icon())
    sheet.add("ui_card_0", card(), border=[8, 8, 8, 8])
    sheet.add("ui_bubble_0", bubble(), border=[6, 6, 6, 6])
    sheet.add("ui_bubble_tail_0", bubble_tail(), (0.5, 1.0))
    for state in ("locked", "open", "cleared"):
        sheet.add("ui_level_%s_0" % state, level_icon(state))
    sheet.add("ui_level_marker_0", marker(), (0.5, 0.0))
    sheet.add("ui_toggle_off_0", toggle(False))
    sheet.add("ui_toggle_on_0", toggle(True))
    sheet.add("ui_arrow_0", arrow())
    for name, frame in story.AVATARS:  # the forms' HUD avatars, ui_avatar_<form>_0 as the HUD looks them up
        if name != "Player":
            sheet.add("ui_avatar_%s_0" % name.lower(), story.avatar(frame()))
