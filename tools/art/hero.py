"""The hero: a small knight in a blue tabard with a sword, facing right."""
import math

from .canvas import Canvas
from .palette import BLUE, STEEL, RED, WOOD, SKIN, YELLOW, OUTLINE, WHITE, CYAN, alpha

W, H = 24, 20  # feet on the last row, body centred on x = 12


def _sword(c, hx, hy, angle, length=7):
    """Blade from the hand (hx, hy) at angle degrees (0 = right, 90 = up)."""
    a = math.radians(angle)
    dx, dy = math.cos(a), -math.sin(a)
    # guard across the blade
    c.line(hx - dy * 1.5, hy + dx * 1.5, hx + dy * 1.5, hy - dx * 1.5, YELLOW[1])
    for i in range(1, length + 1):
        x, y = hx + dx * i, hy + dy * i
        c.set(round(x), round(y), STEEL[2] if i < length else STEEL[3])
        c.set(round(x - dy * 0.9), round(y + dx * 0.9), STEEL[1])
    c.set(round(hx - dx), round(hy - dy), WOOD[1])  # pommel


def _legs(c, y0, front, back):
    """front/back: horizontal offsets of the feet; negative = behind."""
    for off, col, boot in ((back, BLUE[0], WOOD[0]), (front, BLUE[1], WOOD[1])):
        x = 11 + off
        c.rect(x, y0, 2, 3, col)
        c.rect(x, y0 + 2, 2, 2, boot)
        c.set(x + 2, y0 + 3, boot)  # toe points right


def _body(c, dy, lean=0):
    top = 9 + dy
    # cape behind
    c.poly([(8 + lean, top + 1), (11 + lean, top), (10 + lean, top + 7), (7 + lean, top + 7)], BLUE[0])
    # tabard
    c.rect(10 + lean, top + 1, 5, 5, BLUE[1])
    c.rect(10 + lean, top + 1, 2, 5, BLUE[2])
    c.vline(12 + lean, top + 1, top + 5, STEEL[1])  # mail showing at the chest
    c.rect(10 + lean, top + 5, 5, 1, WOOD[1])  # belt
    c.set(13 + lean, top + 5, YELLOW[2])
    # helmet
    hx, hy = 12.5 + lean, top - 3.5
    c.shaded_ellipse(hx, hy, 3.6, 3.6, STEEL[:4])
    c.hline(int(hx), int(hx) + 3, int(hy) + 1, OUTLINE)  # visor slit
    c.set(int(hx) + 2, int(hy) + 1, CYAN[3])  # eye glint
    # plume
    c.set(int(hx) - 1, int(hy) - 4, RED[2])
    c.hline(int(hx) - 3, int(hx), int(hy) - 4, RED[2])
    c.set(int(hx) - 4, int(hy) - 3, RED[1])
    c.set(int(hx) - 4, int(hy) - 2, RED[1])


def _arm(c, sx, sy, hx, hy):
    c.line(sx, sy, hx, hy, BLUE[2])
    c.set(hx, hy, SKIN[1])


def frame(pose, i):
    c = Canvas(W, H)
    legs_y = 16
    if pose == "idle":
        dy = 1 if i in (2, 3) else 0
        _legs(c, legs_y, 1, -1)
        _body(c, dy)
        _arm(c, 14, 11 + dy, 15, 13 + dy)
        _sword(c, 15, 13 + dy, -60, 6)
    elif pose == "run":
        feet = [(3, -2), (1, 0), (-2, 3), (0, 1)][i]
        dy = -1 if i in (1, 3) else 0
        _legs(c, legs_y, feet[0], feet[1])
        _body(c, dy, lean=1)
        swing = [(16, 12), (16, 13), (15, 14), (16, 13)][i]
        _arm(c, 15, 11 + dy, swing[0], swing[1] + dy)
        _sword(c, swing[0], swing[1] + dy, [-20, -40, -60, -40][i], 6)
    elif pose == "attack":
        _legs(c, legs_y, 2, -2)
        lean = [-1, 1, 2][i]
        _body(c, 0 if i else 1, lean)
        if i == 0:  # wind-up: sword raised behind the head
            _arm(c, 11, 11, 9, 9)
            _sword(c, 9, 9, 140, 7)
        elif i == 1:  # the cut: arm straight out, arc streak
            _arm(c, 15, 11, 17, 11)
            _sword(c, 17, 11, 10, 6)
            for k in range(7):
                a = math.radians(100 - k * 22)
                c.set(round(14 + 8.5 * math.cos(a)), round(11 - 8.5 * math.sin(a)), alpha(WHITE, 200 - k * 12))
        else:  # follow-through: blade low and forward
            _arm(c, 16, 11, 18, 13)
            _sword(c, 18, 13, -35, 6)
    elif pose == "skill":
        dy = 0 if i == 0 else -1
        _legs(c, legs_y, 1, -1)
        _body(c, dy)
        _arm(c, 14, 11 + dy, 17, 9 + dy)
        _sword(c, 17, 9 + dy, 70, 7)
        glow = [1.5, 2.5, 3.2][i]
        c.ellipse(18.5, 2.5 + dy, glow, glow, alpha(CYAN[3], 150))
        c.ellipse(18.5, 2.5 + dy, glow * 0.5, glow * 0.5, CYAN[4])
    elif pose == "die":
        if i == 0:
            _legs(c, legs_y, 1, -1)
            _body(c, 2, -1)
        else:
            # fallen on the back: draw the standing figure and turn it flat
            stand = Canvas(W, H)
            _legs(stand, legs_y, 1, -1)
            _body(stand, 0)
            flat = _lay_down(stand, squash=(i == 2))
            c.blit(flat, 0, 0)
        if i == 2:
            _sword(c, 15, 18, 5, 6)
    return c.outlined()


def _lay_down(stand, squash):
    """Rotate the figure a quarter turn so it lies with its head to the left."""
    out = Canvas(W, H)
    for y in range(stand.h):
        for x in range(stand.w):
            p = stand.get(x, y)
            if p is None:
                continue
            nx = y + 2  # head (top rows) goes left
            ny = H - 1 - (x - 8) // (2 if squash else 1) - 1
            out.set(nx, ny, p)
    return out


def weapon():
    c = Canvas(12, 5)
    _sword(c, 2, 2, 0, 9)
    return c.outlined()


FRAMES = {"idle": 4, "run": 4, "attack": 3, "skill": 3, "die": 3}


def build(sheet):
    for pose, n in FRAMES.items():
        for i in range(n):
            sheet.add("hero_%s_%d" % (pose, i), frame(pose, i), pivot=(0.5, 0.0))
    sheet.add("hero_weapon_0", weapon(), pivot=(1 / 6, 0.5))
