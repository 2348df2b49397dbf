"""The menus' pictures: the menu tab and bar, the options window, the level select with its slots, page arrows, final
gates and padlocks, the quit question, the keyboard's focus corner and the warp jump's spark.

They are slate panels and stone plates like the board's tiles, lit from the top left, with the amber of energy for
what is chosen or current and the violet of the warp for warps. Called by make_art.py, which owns the palette and
writes the files; every picture here is drawn at the size the menus show it (20 pixels a world unit).
"""

import math

from pixel import Canvas

# Plate ramps: outline, shade (the lip under the face), face, light (the top edge), shine.
SLATE = ('k', 'e', 'm', 'r', 'w')
STONE = ('k', '1', '2', '3', '4')
DARK = ('k', 'g', 'e', 'm', 'l')
AMBER = ('k', 'o', 'y', 'Y', 'O')
VIOLET = ('k', 'v', 'p', 'P', 'V')
RED = ('k', 'Q', 'q', 'R', 'A')
CREAM = 's'


def plate(w, h, ramp, pressed=False, lip=2):
    """A raised plate filling w x h: outline, face with a lit top edge, and a lip under it that a press pushes in."""
    k, shade, face, light, shine = ramp
    c = Canvas(w, h)
    top = 1 if pressed else 0
    bottom = h - 1
    c.rect(1, top, w - 2, bottom, k)
    c.rect(0, top + 1, w - 1, bottom - 1, k)
    c.rect(1, top + 1, w - 2, bottom - 1, shade)
    face_bottom = bottom - 1 - (0 if pressed else lip)
    c.rect(1, top + 1, w - 2, face_bottom, face)
    c.rect(2, top + 1, w - 3, top + 1, light)
    c.rect(1, top + 2, 1, face_bottom - 1, light)
    c.set(2, top + 2, shine)
    return c


def panel(w, h, band='n'):
    """A window: a slate slab with a bevelled rim, bolts in its corners and a header band."""
    c = Canvas(w, h)
    c.rect(1, 0, w - 2, h - 1, 'k')
    c.rect(0, 1, w - 1, h - 2, 'k')
    c.rect(1, 1, w - 2, h - 2, 'd')
    c.rect(2, 2, w - 3, h - 3, 'g')
    c.rect(3, 3, w - 4, h - 4, 'e')
    c.rect(3, 3, w - 4, 3, 'm')
    c.rect(3, 3, 3, h - 5, 'n')
    c.rect(4, h - 4, w - 4, h - 4, 'g')
    c.rect(2, 1, w - 3, 1, 'l')
    c.rect(1, 2, 1, h - 3, 'm')
    if band:
        c.rect(4, 5, w - 5, 12, band)
        c.rect(4, 13, w - 5, 13, 'g')
        c.rect(4, 5, w - 5, 5, 'm')
    for (x, y) in ((4, 4), (w - 6, 4), (4, h - 6), (w - 6, h - 6)):
        c.rect(x, y, x + 1, y + 1, 'r')
        c.set(x + 1, y + 1, 'd')
    return c


def glyph(c, x, y, rows, colours):
    c.art(x, y, rows, colours)


# ---- icons (drawn on a 14 x 14 plate, 10 x 10 of room in the face) -----------------------------------------------

ICONS = {
    'menu_tab': [
        "..........",
        "..........",
        ".WWWWWWWW.",
        "..........",
        "..........",
        ".WWWWWWWW.",
        "..........",
        "..........",
        ".WWWWWWWW.",
        "..........",
    ],
    'icon_levels': [
        "..........",
        ".WW.WW.WW.",
        ".WW.WW.WW.",
        "..........",
        ".WW.YY.WW.",
        ".WW.YY.WW.",
        "..........",
        ".WW.WW.WW.",
        ".WW.WW.WW.",
        "..........",
    ],
    'icon_options': [
        "....WW....",
        ".W.WWWW.W.",
        "..WWWWWW..",
        ".WWW..WWW.",
        "WWW....WWW",
        "WWW....WWW",
        ".WWW..WWW.",
        "..WWWWWW..",
        ".W.WWWW.W.",
        "....WW....",
    ],
    'icon_quit': [
        ".TTTTTT...",
        ".TuuuuT...",
        ".TuuuuT.W.",
        ".TuuuuTWW.",
        ".TuuaWWWWW",
        ".TuuuuTWW.",
        ".TuuuuT.W.",
        ".TuuuuT...",
        ".TuuuuT...",
        "TTTTTTTT..",
    ],
    'icon_trophy': [
        "YYYYYYYYYY",
        "YOYYYYYYoY",
        "Y.YYYYYo.Y",
        ".YYYYYYo..",
        "..YYYYo...",
        "...YYo....",
        "....Yo....",
        "....Yo....",
        "..YYYYYo..",
        "..oooooo..",
    ],
    'sound_on': [
        "....W.....",
        "...WW..B..",
        "..WWW...B.",
        "WWWWW.B.B.",
        "WWWWW.B..B",
        "WWWWW.B..B",
        "WWWWW.B.B.",
        "..WWW...B.",
        "...WW..B..",
        "....W.....",
    ],
    'sound_off': [
        "....W.....",
        "...WW.....",
        "..WWW.....",
        "WWWWW.R..R",
        "WWWWW..RR.",
        "WWWWW..RR.",
        "WWWWW.R..R",
        "..WWW.....",
        "...WW.....",
        "....W.....",
    ],
}


def icon_button(name, rows, ramp=SLATE, about=''):
    for pressed in (False, True):
        c = plate(14, 14, ramp, pressed)
        ink = {'W': 's' if not pressed else 'S', 'Y': 'Y', 'B': 'B', 'R': 'R', 'o': 'o', 'O': 'O', 'T': 'T',
               'u': 'u', 'a': 'a'}
        glyph(c, 2, 1 + (1 if pressed else 0), rows, ink)
        yield ('_pressed' if pressed else ''), c


def make_menus(sprite, berry):
    def small_berry():
        c = Canvas(8, 9)
        c.art(0, 0, ["...jj...",
                     "..GGGG..",
                     ".kRGGRk.",
                     "kARORRRk",
                     "kRORRORk",
                     "kRRRORRk",
                     ".kRORRk.",
                     "..kRRk..",
                     "...kk..."], None)
        return c

    # ---- the menu tab, the bar and its buttons ----
    for name in ('menu_tab', 'icon_levels', 'icon_options', 'icon_quit', 'icon_trophy', 'sound_on', 'sound_off'):
        ramp = AMBER if name == 'menu_tab' else SLATE
        what = {
            'menu_tab': "The menu tab in the top left corner: opens and closes the menu bar",
            'icon_levels': "The menu bar's level-select button: a grid of level slots, the current one amber",
            'icon_options': "The menu bar's options button: a cog",
            'icon_quit': "The menu bar's quit button (desktop): a door and the way out",
            'icon_trophy': "The options' achievements button (phones): a cup",
            'sound_on': "The options' sound button while sound is on: a speaker sending out waves",
            'sound_off': "The options' sound button while sound is off: a speaker, crossed out",
        }[name]
        for suffix, c in icon_button(name, ICONS[name], ramp):
            sprite(name + suffix, c, about=what + (", held down." if suffix else "."))

    bar = Canvas(18, 54)
    bar.paste(panel(18, 54, band=None), 0, 0)
    for y in (17, 35):
        bar.rect(4, y, 13, y, 'g')
        bar.rect(4, y + 1, 13, y + 1, 'm')
    sprite('menu_bar', bar, about="The slide-out menu bar behind its three buttons: levels, options, quit.")

    # ---- windows ----
    sprite('window_levels', panel(168, 104), about="The level select's window; the page number sits in its band.")
    opts = panel(150, 112)
    # A cog in the header band says what the window is.
    gear = Canvas(10, 10)
    glyph(gear, 0, 0, ICONS['icon_options'], {'W': 'w'})
    opts.paste(gear, 70, 4)
    # Grooves under the top row of controls and above the credits.
    for y in (32, 76):
        opts.rect(8, y, 141, y, 'g')
        opts.rect(8, y + 1, 141, y + 1, 'm')
    sprite('window_options', opts, about="""The options window: a cog in its band, grooves under the top row of controls and
        above the credits.""")
    sprite('window_quit', panel(112, 50, band=None), about="The window of the question asked before quitting.")

    for pressed in (False, True):
        c = plate(9, 9, RED, pressed, lip=1)
        ink = 'S' if pressed else 's'
        for i in range(4):
            c.set(2 + i, 2 + i + pressed, ink)
            c.set(6 - i, 2 + i + pressed, ink)
        sprite('button_close' + ('_pressed' if pressed else ''), c,
               about="The close button of a window" + (", held down." if pressed else "."))

    # ---- the level select's slots ----
    def slot(ramp, rim=None, pressed=False, locked=False, straw=False, warp=False):
        c = plate(20, 20, ramp, pressed)
        dy = 1 if pressed else 0
        # A recessed centre, as on the board's tiles, for the number.
        c.rect(4, 4 + dy, 15, 14 + dy, ramp[1])
        c.rect(4, 4 + dy, 15, 4 + dy, 'k' if locked else ramp[1])
        if rim:
            # The current level: a bright rim all round.
            outer, inner = rim
            c.frame(0, 0, 19, 19, outer)
            c.frame(1, 1, 18, 18, inner)
            c.set(0, 0, '.'); c.set(19, 0, '.'); c.set(0, 19, '.'); c.set(19, 19, '.')
        if straw:
            # A level with a strawberry: two leaves on top, and on the right the outline of a berry that the found
            # berry fills (the icon's place in the slot).
            c.art(9, 1 + dy, ["GjG", ".j."], None)
            sock = small_berry()
            for y in range(sock.h):
                for x in range(sock.w):
                    if sock.get(x, y) == 'k':
                        c.set(11 + x, 6 + dy + y, 'k' if locked else 'l')
        if locked:
            # A small lock in the top right corner.
            c.art(14, 2 + dy, [".aa.", "a..a", "aaaa", "aTTa"], None)
        if warp:
            for a in range(0, 360, 30):
                ang = math.radians(a)
                c.set(10 + math.cos(ang) * 8.5, 10 + math.sin(ang) * 8.5, 'V' if a % 60 else 'P')
        return c

    sprite('level_slot', slot(SLATE), about="A level's slot in the level select: open.")
    sprite('level_slot_pressed', slot(SLATE, pressed=True), about="A level slot held down.")
    sprite('level_slot_locked', slot(DARK, locked=True), about="A level slot still locked: dark, with a small lock.")
    sprite('level_slot_current', slot(SLATE, rim=('o', 'Y')), about="The slot of the level being played: an amber rim.")
    sprite('level_slot_straw', slot(SLATE, straw=True),
           about="An open level that holds a strawberry: leaves on top, a socket on the right for the found berry.")
    sprite('level_slot_straw_locked', slot(DARK, locked=True, straw=True),
           about="A locked level that holds a strawberry.")
    sprite('level_slot_straw_current', slot(SLATE, rim=('o', 'Y'), straw=True),
           about="The slot of the level being played when it holds a strawberry.")
    sprite('level_slot_warp_current', slot(SLATE, rim=('v', 'P'), warp=True),
           about="The slot of the level being played when it holds a warp zone: a violet rim.")

    sprite('slot_strawberry', small_berry(), about="A strawberry found: shown on its level's slot and beside the count.")
    sw = Canvas(7, 7)
    sw.ellipse(3.5, 3.5, 3.5, 3.5, 'v')
    for a in range(0, 300, 12):
        ang = math.radians(a)
        rr = a / 300 * 3
        sw.set(3.5 + math.cos(ang) * rr, 3.5 + math.sin(ang) * rr, 'V')
    sw.set(3, 3, 'W')
    sprite('slot_warp', sw, about="A warp found: a violet swirl on its level's slot and beside the count.")

    arrow = ["....W", "...WW", "..WWW", ".WWWW", "WWWWW", ".WWWW", "..WWW", "...WW", "....W"]
    for kind, ramp, ink in (('', SLATE, 's'), ('_pressed', SLATE, 'S'), ('_off', DARK, 'l')):
        c = plate(10, 16, ramp, kind == '_pressed')
        glyph(c, 2, 3 + (1 if kind == '_pressed' else 0), arrow, {'W': ink})
        what = {'': '', '_pressed': ', held down', '_off': ' on the first page (nothing further)'}[kind]
        sprite('page_left' + kind, c, about="The level select's arrow to the page before" + what + ".")
        sprite('page_right' + kind, c.flip_x(), about="The level select's arrow to the next page" + what.replace(
            'first', 'last') + ".")

    # ---- the last page: the final level's gate, the warp gate's frame and their padlocks ----
    def gate(ramp, pressed=False, star='Y'):
        c = plate(44, 26, ramp, pressed)
        dy = 1 if pressed else 0
        # An arch with a star in it.
        c.rect(14, 6 + dy, 29, 21 + dy, 'k')
        c.ellipse(22, 9 + dy, 8, 5, 'k')
        c.rect(15, 8 + dy, 28, 21 + dy, 'd')
        c.ellipse(22, 9.5 + dy, 7, 4, 'd')
        pts = []
        for i in range(10):
            ang = math.radians(-90 + i * 36)
            r = 5 if i % 2 == 0 else 2.2
            pts.append((22 + math.cos(ang) * r, 13 + dy + math.sin(ang) * r))
        c.poly(pts, star)
        c.set(22, 12 + dy, 'O' if star == 'Y' else 'V')
        return c

    sprite('final_button', gate(STONE), about="The final level's gate on the last page, once it is open.")
    sprite('final_button_pressed', gate(STONE, pressed=True), about="The final level's gate held down.")
    sprite('final_button_off', gate(DARK, star='l'), about="The final level's gate while it is locked.")
    sprite('final_warp_button', gate(VIOLET, star='V'), about="The final warp gate on the last page.")
    sprite('final_warp_button_pressed', gate(VIOLET, pressed=True, star='V'), about="The final warp gate held down.")
    sprite('final_warp_button_off', gate(DARK, star='p'), about="The final warp gate while it is locked.")
    sprite('final_warp_frame', gate(DARK, star='v'), about="The dark warp gate behind its padlock on the last page.")
    lock = Canvas(10, 12)
    lock.rect(2, 0, 7, 0, 'k')
    lock.rect(1, 1, 2, 5, 'k'); lock.rect(7, 1, 8, 5, 'k')
    lock.rect(2, 1, 2, 5, '3'); lock.rect(7, 1, 7, 5, '3')
    lock.rect(3, 1, 6, 1, '4')
    lock.rect(0, 5, 9, 11, 'k')
    lock.rect(1, 6, 8, 10, 'y')
    lock.rect(1, 6, 8, 6, 'Y')
    lock.rect(1, 10, 8, 10, 'o')
    lock.rect(4, 7, 5, 8, 't'); lock.set(4, 9, 't')
    sprite('padlock', lock, about="The padlock over a final gate that is still locked.")

    # ---- options ----
    for kind, ramp in (('', SLATE), ('_pressed', SLATE), ('_chosen', ('k', 't', 'o', 'y', 'Y'))):
        c = plate(28, 11, ramp, kind == '_pressed', lip=1)
        sprite('lang_button' + kind, c, about={
            '': "A language button (the language's own name is written on it).",
            '_pressed': "A language button held down.",
            '_chosen': "The language button of the language chosen: amber."}[kind])
    for pressed in (False, True):
        sprite('wide_button' + ('_pressed' if pressed else ''), plate(64, 13, RED, pressed),
               about="The options' reset button, red for danger: a tap counts down on it, the last tap resets" +
                     (" (held down)." if pressed else "."))
        sprite('dialog_button' + ('_pressed' if pressed else ''), plate(40, 13, SLATE, pressed),
               about="A button of the quit question" + (", held down." if pressed else "."))

    # ---- keyboard focus and the warp jump ----
    fc = Canvas(5, 5)
    fc.rect(0, 0, 4, 1, 'Y')
    fc.rect(0, 0, 1, 4, 'Y')
    fc.set(0, 0, 'O')
    sprite('focus_corner', fc, about="""The top left corner of the frame round the control the keyboard focus is on;
        the other three are this one mirrored.""")
    sp = Canvas(5, 5)
    sp.art(0, 0, ["..P..", ".PVP.", "PVWVP", ".PVP.", "..P.."], None)
    sprite('warp_spark', sp, about="A spark thrown out of a warp gate as it jumps.")
