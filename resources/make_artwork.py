#!/usr/bin/python3
"""Draws the editor's three vector drawings: EditorBackground.svg, AdvancedPanel.svg, MenuBar.svg.

Usage: /usr/bin/python3 resources/make_artwork.py [output folder]   (default: this script's folder)

Every caption is a filled glyph outline; the drawings hold no <text> element, so they look the
same on every machine. Coordinates are the components' own pixels: the editor, the panel and the
bar paint each drawing centred in an area around its content, and each drawing's content bounds
are chosen so that this placement moves nothing by a pixel or more (see the comments at the
three writers).

Lettering: DejaVu Sans Condensed Bold, from Debian's fonts-dejavu-extra
(/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf). Licence: the Bitstream Vera
font licence (free to use, modify and redistribute, also as part of a larger work); the DejaVu
changes are in the public domain. See /usr/share/doc/fonts-dejavu-extra/copyright.

Needs Debian's python3-fonttools. The output is deterministic: the same bytes on every run.
"""

import math
import os
import sys

from fontTools.pens.basePen import BasePen
from fontTools.pens.boundsPen import ControlBoundsPen
from fontTools.ttLib import TTFont

FONT_FOLDER = "/usr/share/fonts/truetype/dejavu"

# Palette (the editor's greys).
BACKGROUND = "#191919"
GREY = "#7F7F7F"
LIT = "#E5E5E5"
FRAME = "#595959"
LINK = "#565656"
SEPARATOR = "#808080"
BLACK = "#000000"


def num(value):
    """Shortest fixed-point text for a coordinate, three decimals at most."""
    text = "%.3f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class SvgPathPen(BasePen):
    """Writes glyph outlines as SVG path data, each point (x, y) mapped to (dx + x sx, dy + y sy)."""

    def __init__(self, glyph_set, sx, sy, dx, dy):
        super().__init__(glyph_set)
        self.sx, self.sy, self.dx, self.dy = sx, sy, dx, dy
        self.commands = []

    def _pt(self, point):
        return "%s %s" % (num(self.dx + point[0] * self.sx), num(self.dy + point[1] * self.sy))

    def _moveTo(self, pt):
        self.commands.append("M" + self._pt(pt))

    def _lineTo(self, pt):
        self.commands.append("L" + self._pt(pt))

    def _qCurveToOne(self, pt1, pt2):
        self.commands.append("Q" + self._pt(pt1) + " " + self._pt(pt2))

    def _curveToOne(self, pt1, pt2, pt3):
        self.commands.append("C" + self._pt(pt1) + " " + self._pt(pt2) + " " + self._pt(pt3))

    def _closePath(self):
        self.commands.append("Z")

    def path_data(self):
        return "".join(self.commands)


class Lettering:
    """One TrueType face: glyph outlines laid out with the face's own kerning."""

    def __init__(self, file_name):
        self.font = TTFont(os.path.join(FONT_FOLDER, file_name))
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.kerning = {}
        if "kern" in self.font:
            for table in self.font["kern"].kernTables:
                self.kerning.update(table.kernTable)
        # Height of the capitals (the H), in font units: sizes below are capital heights.
        pen = ControlBoundsPen(self.glyphs)
        self.glyphs[self.cmap[ord("H")]].draw(pen)
        self.cap_height = pen.bounds[3]

    def layout(self, text, tracking):
        """[(glyph name, x offset)] in font units."""
        placed, x, previous = [], 0, None
        for char in text:
            name = self.cmap[ord(char)]
            if previous is not None:
                x += self.kerning.get((previous, name), 0) + tracking
            placed.append((name, x))
            x += self.glyphs[name].width
            previous = name
        return placed

    def bounds(self, placed):
        """Bounds of every point of the outlines (control points included, as the editor's path
        bounds count them), in font units."""
        x0 = y0 = math.inf
        x1 = y1 = -math.inf
        for name, offset in placed:
            pen = ControlBoundsPen(self.glyphs)
            self.glyphs[name].draw(pen)
            if pen.bounds is None:
                continue
            x0, y0 = min(x0, pen.bounds[0] + offset), min(y0, pen.bounds[1])
            x1, y1 = max(x1, pen.bounds[2] + offset), max(y1, pen.bounds[3])
        return x0, y0, x1, y1

    def path_data(self, placed, sx, sy, dx, dy):
        """Outlines mapped by x' = dx + x sx, y' = dy - y sy (SVG's y grows downwards)."""
        data = []
        for name, offset in placed:
            pen = SvgPathPen(self.glyphs, sx, -sy, dx + offset * sx, dy)
            self.glyphs[name].draw(pen)
            data.append(pen.path_data())
        return "".join(data)


def fitted_text(face, text, box):
    """Path data of text whose outline bounds fill box = (left, top, right, bottom) exactly."""
    placed = face.layout(text, 0)
    x0, y0, x1, y1 = face.bounds(placed)
    left, top, right, bottom = box
    sx = (right - left) / (x1 - x0)
    sy = (bottom - top) / (y1 - y0)
    return face.path_data(placed, sx, sy, left - x0 * sx, top + y1 * sy)


def set_text(face, text, cap, x, top, align="centre", squeeze=1.0, tracking=0):
    """Path data of text with capitals cap units high from top, anchored at x by its outline
    (left edge, centre or right edge); squeeze narrows the letters."""
    placed = face.layout(text, tracking)
    x0, _, x1, _ = face.bounds(placed)
    sy = cap / face.cap_height
    sx = sy * squeeze
    anchor = {"left": x0, "centre": (x0 + x1) / 2, "right": x1}[align]
    return face.path_data(placed, sx, sy, x - anchor * sx, top + cap)


def spaced_text(face, text, cap, left, right, top):
    """Path data of text with capitals cap units high, letter-spaced to run from left to right."""
    sx = cap / face.cap_height
    x0, _, x1, _ = face.bounds(face.layout(text, 0))
    tracking = ((right - left) / sx - (x1 - x0)) / (len(text) - 1)
    return set_text(face, text, cap, left, top, align="left", tracking=tracking)


def element(tag, attributes):
    return "<%s %s/>" % (tag, " ".join('%s="%s"' % (key, value) for key, value in attributes))


def path(path_id, data, fill=None, stroke=None, width=None):
    attributes = []
    if path_id:
        attributes.append(("id", path_id))
    attributes.append(("fill", fill or "none"))
    if stroke:
        attributes += [("stroke", stroke), ("stroke-width", num(width))]
    attributes.append(("d", data))
    return element("path", attributes)


def group(group_id, children, indent=""):
    inner = "\n".join(indent + "  " + child for child in children)
    return '%s<g id="%s">\n%s\n%s</g>' % (indent, group_id, inner, indent)


def document(width, height, comment, body):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        "<!-- %s Generated by resources/make_artwork.py: edit the script, not this file. -->\n"
        '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" id="Layer_1" x="0px" y="0px" '
        'width="%dpx" height="%dpx" viewBox="0 0 %d %d">\n%s\n</svg>\n'
        % (comment, width, height, width, height, "\n".join(body))
    )


# ---------------------------------------------------------------------------------------------
# Geometry helpers. Angles are radians clockwise from twelve o'clock, as the knobs measure them.

def polar(cx, cy, radius, angle):
    return cx + radius * math.sin(angle), cy - radius * math.cos(angle)


def arc_data(cx, cy, radius, start, end):
    """A circular arc from start to end (clockwise when end > start)."""
    x0, y0 = polar(cx, cy, radius, start)
    x1, y1 = polar(cx, cy, radius, end)
    large = 1 if abs(end - start) > math.pi else 0
    sweep = 1 if end > start else 0
    return "M%s %sA%s %s 0 %d %d %s %s" % (num(x0), num(y0), num(radius), num(radius), large, sweep,
                                          num(x1), num(y1))


def tick_data(cx, cy, inner, outer, angle):
    x0, y0 = polar(cx, cy, inner, angle)
    x1, y1 = polar(cx, cy, outer, angle)
    return "M%s %sL%s %s" % (num(x0), num(y0), num(x1), num(y1))


def outline_data(corners):
    """Closed outline through corners [(x, y, radius)] joined by straight sides; a corner with a
    radius is rounded by a quarter circle (sides must meet at right angles there)."""
    k = 0.5522847498  # cubic handle length of a quarter circle, per unit of radius
    turns = []
    for i, (x, y, r) in enumerate(corners):
        px, py, _ = corners[i - 1]
        nx, ny, _ = corners[(i + 1) % len(corners)]
        entry = (x + (px - x) * r / math.hypot(px - x, py - y), y + (py - y) * r / math.hypot(px - x, py - y))
        leave = (x + (nx - x) * r / math.hypot(nx - x, ny - y), y + (ny - y) * r / math.hypot(nx - x, ny - y))
        turns.append((entry, leave, (x, y), r))

    def pt(p):
        return "%s %s" % (num(p[0]), num(p[1]))

    d = ["M" + pt(turns[0][1])]
    for entry, leave, corner, r in turns[1:] + turns[:1]:
        d.append("L" + pt(entry))
        if r:
            c1 = (entry[0] + (corner[0] - entry[0]) * k, entry[1] + (corner[1] - entry[1]) * k)
            c2 = (leave[0] + (corner[0] - leave[0]) * k, leave[1] + (corner[1] - leave[1]) * k)
            d.append("C" + pt(c1) + " " + pt(c2) + " " + pt(leave))
    d.append("Z")
    return "".join(d)


def rounded_rect_data(left, top, right, bottom, radius, corners="1111"):
    """Rectangle with the corners flagged 1 (top-left, top-right, bottom-right, bottom-left)
    rounded by radius."""
    flags = [radius if flag == "1" else 0 for flag in corners]
    return outline_data([(left, top, flags[0]), (right, top, flags[1]), (right, bottom, flags[2]),
                         (left, bottom, flags[3])])


# ---------------------------------------------------------------------------------------------
# Editor background, 1060 x 520.
#
# The editor draws it with drawWithin ((-1, 47, 1062, 456), centred | onlyReduceInSize): the
# content bounds are centred in that area, which is centred on (530, 275). The backdrop below
# spans (0, 50)-(1060, 500), centred on that same point, and everything else lies inside it, so
# the placement is the identity and drawing units are editor pixels. The backdrop has the
# editor's own background colour, so it cannot be seen.

BACKDROP = (0, 50, 1060, 500)

SWEEP_START = 1.25 * math.pi   # the knobs' 270-degree sweep, lower left ...
SWEEP_END = 2.75 * math.pi     # ... over the top to lower right
STEP_HALF_ARC = 0.4 * math.pi  # stepped knobs sweep 144 degrees around the top

SMALL_ARC_RADIUS = 25.6  # also the radius of the ducking meters, which fill these arcs
BIG_ARC_RADIUS = 64.0    # between the big knob's rim (61.75) and its gauge's inner numbers (~66)

FRAME_TOP = 50.5
FRAME_BOTTOM = 487.5
TITLE_BAR = 20.0
CORNER = 4.0

LABEL_CAP = 6.6
LABEL_SQUEEZE = 0.92


def small_knob(x, y):
    """Dial centre of a 40 x 40 knob placed at (x, y): the editor enlarges it to 46 x 80 and the
    dial fills the top 46 x 46."""
    return x + 20.0, y + 19.75


def big_knob(x, y):
    """Dial centre of a 120 x 120 knob placed at (x, y) (enlarged to 126 x 160)."""
    return x + 60.0, y + 59.75


# (component name of the knob, label, placed at, dial: "range" | "centre" (bipolar) |
#  ("steps", count, half arc)). Copies of the editor's own facts: the places are those of
# editor/EditorLayout.cpp, a stepped dial has one step per choice of its knob's parameter and spans
# the knob's arc. tests/editor/resources/ArtworkTest.cpp checks the drawing against both.
SMALL_KNOBS = [
    ("Glide", "GLIDE", (40, 330), "range"),
    ("Time unit", "UNIT", (120, 330), ("steps", 7, STEP_HALF_ARC)),
    ("Level delta", "LEVEL \u0394", (40, 420), "centre"),
    ("Time delta", "TIME \u0394", (120, 420), "centre"),
    ("Input gain", "IN GAIN", (480, 210), "centre"),
    ("Mod amount", "AMOUNT", (300, 330), "range"),
    ("LFO freq.", "SPEED", (380, 330), "range"),
    ("LFO shape", "SHAPE", (460, 330), ("steps", 13, 0.75 * math.pi)),
    ("Phase delta", "PHASE \u0394", (300, 420), "centre"),
    ("AM amount", "AM", (460, 420), "range"),
    ("HPF freq.", "HPF", (560, 330), "range"),
    ("Saturation", "SAT", (640, 330), "range"),
    ("LPF freq.", "LPF", (720, 330), "range"),
    ("X-Talk", "X-TALK", (560, 420), "centre"),
    ("Saturation type", "TYPE", (640, 420), ("steps", 9, STEP_HALF_ARC)),
    ("FX topology", "ROUTING", (720, 420), ("steps", 4, STEP_HALF_ARC)),
    ("Ducking amount", "DUCKING", (820, 330), "range"),
    ("Ducking threshold", "THRESH.", (900, 330), "range"),
    ("Ducking release", "RELEASE", (980, 330), "range"),
    ("Stereo width", "WIDTH", (820, 420), "centre"),
    ("Channels polarity", "\u00d8", (900, 420), ("steps", 4, STEP_HALF_ARC)),
    ("Output gain", "OUT GAIN", (980, 420), "centre"),
]

# Buttons and toggles with a label under them: (component name, label, bounds, the knob row
# whose labels they line up with).
SWITCHES = [
    ("Tap tempo", "TAP", (199, 329, 42, 42), 330),
    ("MIDI to Tap", "MIDI", (209, 429, 22, 22), 420),
    ("Test", "TEST", (279, 209, 42, 42), 210),
    ("MIDI to Test", "MIDI", (359, 219, 22, 22), 210),
    ("Mute", "MUTE", (419, 219, 22, 22), 210),
    ("LFO sync", "SYNC", (389, 429, 22, 22), 420),
]

BIG_KNOBS = [("Scale_T", "BASE TIME", (80, 131)), ("Scale_fb", "FEEDBACK", (600, 131)),
             ("Scale_mix", "DRY-WET", (860, 131))]

# Panels: left, right (frame lines on half pixels so that they stay crisp at 100 %).
DELAY_LEFT, DELAY_RIGHT = 14.5, 266.5
MODULATION_LEFT, MODULATION_RIGHT = 266.5, 529.5
STRIP_TOP = 198.5          # where the delay panel widens under the display
MODULATION_BAR_TOP = 290.0  # the modulation title bar holds the LFO lamps (295..305)
FEEDBACK_LEFT, FEEDBACK_RIGHT = 535.5, 787.5
MIXER_LEFT, MIXER_RIGHT = 793.5, 1045.5

DISPLAY = (280, 110, 520, 190)


def label_top(centre_y):
    """Labels sit just under a small knob's dial, between the ends of its arc."""
    return centre_y + 25.0


def control_id(prefix, component):
    """Id of a drawing that belongs to a control: the control's component name as an identifier."""
    return prefix + "_" + "_".join("".join(c for c in component if c.isalnum() or c == " ").split())


def frames(bold):
    bars = [
        ("DELAY TIME", DELAY_LEFT, DELAY_RIGHT, FRAME_TOP, "1100"),
        ("FEEDBACK", FEEDBACK_LEFT, FEEDBACK_RIGHT, FRAME_TOP, "1100"),
        ("MIXER", MIXER_LEFT, MIXER_RIGHT, FRAME_TOP, "1100"),
        ("MODULATION", MODULATION_LEFT, MODULATION_RIGHT, MODULATION_BAR_TOP, "0000"),
    ]
    shapes, titles = [], []
    for title, left, right, top, corners in bars:
        shapes.append(path(None, rounded_rect_data(left, top, right, top + TITLE_BAR, CORNER, corners),
                           fill=GREY))
        titles.append(path(None, set_text(bold, title, 9.0, (left + right) / 2, top + 5.5, tracking=60),
                           fill=BACKGROUND))

    # The delay panel widens under the display into the modulation panel: one outline for both.
    joined = outline_data([(DELAY_LEFT, FRAME_TOP, CORNER), (DELAY_RIGHT, FRAME_TOP, CORNER),
                           (DELAY_RIGHT, STRIP_TOP, CORNER), (MODULATION_RIGHT, STRIP_TOP, CORNER),
                           (MODULATION_RIGHT, FRAME_BOTTOM, CORNER), (DELAY_LEFT, FRAME_BOTTOM, CORNER)])
    shapes.append(path("Delay_and_modulation_frame", joined, stroke=FRAME, width=1))
    # the modulation panel's left side, inside the joined outline
    shapes.append(path("Modulation_divider", "M%s %sV%s" % (num(MODULATION_LEFT), num(MODULATION_BAR_TOP),
                                                           num(FRAME_BOTTOM)), stroke=FRAME, width=1))
    for frame_id, left, right in (("Feedback_frame", FEEDBACK_LEFT, FEEDBACK_RIGHT),
                                  ("Mixer_frame", MIXER_LEFT, MIXER_RIGHT)):
        shapes.append(path(frame_id, rounded_rect_data(left, FRAME_TOP, right, FRAME_BOTTOM, CORNER),
                           stroke=FRAME, width=1))
    return shapes, titles


def small_scales():
    shapes = []
    for component, _, placed, dial in SMALL_KNOBS:
        cx, cy = small_knob(*placed)
        r = SMALL_ARC_RADIUS
        data = []
        if isinstance(dial, tuple):
            _, count, half = dial
            start, end = 2 * math.pi - half, 2 * math.pi + half
            data.append(arc_data(cx, cy, r, start, end))
            for i in range(count):
                data.append(tick_data(cx, cy, r, r + 3.0, start + (end - start) * i / (count - 1)))
        else:
            data.append(arc_data(cx, cy, r, SWEEP_START, SWEEP_END))
            data.append(tick_data(cx, cy, r, r + 3.0, SWEEP_START))
            data.append(tick_data(cx, cy, r, r + 3.0, SWEEP_END))
            if dial == "centre":
                data.append(tick_data(cx, cy, r, r + 3.0, 2 * math.pi))
        shapes.append(path(control_id("Scale", component), "".join(data), stroke=FRAME, width=1.5))
    return shapes


def big_scales():
    shapes = []
    for scale_id, _, placed in BIG_KNOBS:
        cx, cy = big_knob(*placed)
        shapes.append(path(scale_id, arc_data(cx, cy, BIG_ARC_RADIUS, SWEEP_START, SWEEP_END),
                           stroke=GREY, width=1))
    return shapes


def links():
    def line(x1, y1, x2, y2):
        return element("line", [("fill", "none"), ("stroke", LINK), ("stroke-width", "1"),
                                ("x1", num(x1)), ("y1", num(y1)), ("x2", num(x2)), ("y2", num(y2))])

    row_y = small_knob(0, 330)[1]
    below_labels = label_top(row_y) + 11  # under the first row's labels
    gap = SMALL_ARC_RADIUS + 4.0
    return [
        # Tap tempo button and its MIDI switch
        line(220, below_labels, 220, 426),
        # LFO speed knobs and the sync switch
        line(400, below_labels, 400, 426),
        # Test button and its MIDI switch
        line(324, 230, 356, 230),
        # the three ducking knobs
        line(840 + gap, row_y, 920 - gap, row_y),
        line(920 + gap, row_y, 1000 - gap, row_y),
    ]


def minor_names(face):
    """The small labels, each centred under its control on the line of its row of knobs."""
    labels = [(control_id("Name", component), text, small_knob(*placed))
              for component, text, placed, _ in SMALL_KNOBS]
    labels += [(control_id("Name", component), text, (x + w / 2, small_knob(0, row)[1]))
               for component, text, (x, _, w, _), row in SWITCHES]
    names = []
    for label_id, text, (cx, cy) in labels:
        if text == "\u00d8":
            label_id = "Polarity_Name_1_"  # the polarity sign has a name of its own in the layout
        names.append(path(label_id, set_text(face, text, LABEL_CAP, cx, label_top(cy), squeeze=LABEL_SQUEEZE,
                                             tracking=40), fill=GREY))
    return names


def editor_background(bold):
    frame_shapes, titles = frames(bold)
    left, top, right, bottom = DISPLAY
    # the logotype spans the display; the editor right-aligns its credit line under it
    logotype = path("Logotype", spaced_text(bold, "VANDREL", 22.0, left, right, 61.0), fill=LIT)
    big_names = []
    for _, name, placed in BIG_KNOBS:
        cx, cy = big_knob(*placed)
        big_names.append(path(None, set_text(bold, name, 7.5, cx, cy + 68.0, tracking=60), fill=LIT))
    body = [
        element("rect", [("id", "Backdrop"), ("fill", BACKGROUND), ("x", num(BACKDROP[0])),
                         ("y", num(BACKDROP[1])), ("width", num(BACKDROP[2] - BACKDROP[0])),
                         ("height", num(BACKDROP[3] - BACKDROP[1]))]),
        group("Frames", frame_shapes),
        path("Display", rounded_rect_data(left, top, right, bottom, 2.5), fill=BLACK),
        group("big_scale", big_scales()),
        group("links", links()),
        group("Scale", small_scales()),
        '<g id="Outlined_text">',
        group("Titles_1_", titles + [logotype], "  "),
        group("Big_Names_1_", big_names, "  "),
        group("Minor_names_1_", minor_names(bold), "  "),
        "</g>",
    ]
    return document(1060, 520, "Vandrel editor background.", body)


# ---------------------------------------------------------------------------------------------
# Advanced panel, 240 x 80. The panel draws it with drawWithin ((10, 5, 218, 65), centred |
# onlyReduceInSize); the captions' bounds, (10.8, 5.5)-(228.4, 70.1), are not scaled and land
# within a pixel of these coordinates.

PANEL_CAPTIONS = [
    ("DELAY:", (10.8, 5.6, 37.2, 14.0)),
    ("LFO:", (90.8, 5.5, 106.6, 14.1)),
    ("MISC.:", (180.7, 5.5, 204.4, 14.1)),
    ("INTERP.", (30.8, 21.6, 61.5, 30.0)),
    ("LOG GLIDE", (30.8, 41.5, 72.0, 50.1)),
    ("SMOOTHING", (30.4, 61.5, 79.1, 70.1)),
    ("STAIR STEPS", (110.4, 21.5, 161.0, 30.1)),
    ("AM PHASE", (110.5, 41.5, 151.1, 50.1)),
    ("RECTIFY SC", (110.8, 61.5, 154.2, 70.1)),
    ("KNEE", (200.8, 21.6, 220.8, 30.0)),
    ("EXT-SC", (200.8, 41.5, 228.4, 50.1)),
    ("MONO", (200.7, 61.5, 224.2, 70.1)),
]


def caption_id(text):
    return "Caption_" + "".join(c if c.isalnum() else "_" for c in text).strip("_")


def advanced_panel(face):
    captions = [path(caption_id(text), fitted_text(face, text, box), fill=GREY) for text, box in PANEL_CAPTIONS]
    return document(240, 80, "Vandrel advanced panel captions.", [group("Captions", captions)])


# ---------------------------------------------------------------------------------------------
# Menu bar, 1060 x 30. The bar draws it with drawWithin ((-1, -1, 1062, 32), centred |
# onlyReduceInSize); the frame's stroke makes the bounds (-0.584, -0.584)-(1060.584, 30.584),
# centred in that area, so drawing units are the bar's pixels.

MENU_FRAME_WIDTH = 1.1678
MENU_SEPARATORS = [60, 120, 700.333, 740, 820, 860, 900, 960, 1020]
MENU_CAPTIONS = [
    ("UNDO", (16.7, 10.1, 43.4, 20.1)),
    ("REDO", (77.7, 10.1, 102.5, 20.1)),
    ("PRESETS", (758.9, 10.1, 799.6, 20.1)),
    ("<", (837.4, 12.3, 840.2, 19.0)),
    (">", (877.4, 12.3, 880.2, 19.0)),
    ("LOAD", (918.4, 10.1, 941.8, 20.1)),
    ("SAVE", (978.5, 10.1, 1001.3, 20.1)),
    ("?", (1037.9, 10.0, 1042.2, 20.0)),
]
MENU_CAPTION_IDS = {"<": "Caption_previous", ">": "Caption_next", "?": "Caption_help"}


def menu_bar(face):
    frame = element("rect", [("id", "Frame"), ("fill", "none"), ("stroke", GREY),
                             ("stroke-width", "%g" % MENU_FRAME_WIDTH), ("x", "0"), ("y", "0"),
                             ("width", "1060"), ("height", "30")])
    separators = [path("Separator_%d" % (i + 1), "M%s 0V30" % num(x), stroke=SEPARATOR, width=1)
                  for i, x in enumerate(MENU_SEPARATORS)]
    captions = [path(MENU_CAPTION_IDS.get(text, caption_id(text)), fitted_text(face, text, box), fill=GREY)
                for text, box in MENU_CAPTIONS]
    triangle = "M713.185 20.523L720.105 8.5L727.04 20.523Z"
    bar = "M719.445 12.957h1.063v3.824h-1.063Z"
    dot = "M720.5 18.35A0.55 0.55 0 0 1 719.4 18.35A0.55 0.55 0 0 1 720.5 18.35Z"
    warning = [
        path("Warning_triangle", triangle, stroke=SEPARATOR, width=1.2),
        path("Warning_mark", bar + dot, fill=GREY),
    ]
    body = [
        frame,
        group("Separators", separators),
        group("Captions", captions),
        group("Warning", warning),
    ]
    return document(1060, 30, "Vandrel menu bar.", body)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    bold = Lettering("DejaVuSansCondensed-Bold.ttf")
    drawings = {
        "EditorBackground.svg": editor_background(bold),
        "AdvancedPanel.svg": advanced_panel(bold),
        "MenuBar.svg": menu_bar(bold),
    }
    os.makedirs(out, exist_ok=True)
    for name, text in drawings.items():
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
