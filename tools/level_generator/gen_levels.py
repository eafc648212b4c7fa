#!/usr/bin/env python3
"""Writes assets/levels/low_*.json and medium_*.json: the game's level templates.

Scratch tool: the JSON files are the source of truth once written (designers edit them);
this script only saves typing the geometry (mitred walls, bridges, links) by hand.
Coordinates: y up, +z down the level; the father starts at the origin facing +z; ground tops
are at y 0; the reward area ("finishArea") starts at the level's `end` z on x 0.
"""
import json
import math
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../../assets/levels")

IGNORE_RAYCAST = 2
COIN_Y = 0.9
WALL_H = 1.0
WALL_T = 0.6


def r(v, n=2):
    v = round(v, n)
    return 0 if v == 0 else (int(v) if v == int(v) else v)


def vec(x, y, z):
    return [r(x), r(y), r(z)]


def obj(name=None, template=None, tag=None, layer=None, pos=None, rot=None, scale=None, comps=None,
        children=None, repeat=None, active=None):
    o = {}
    if name is not None:
        o["name"] = name
    if template is not None:
        o["template"] = template
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = vec(*pos)
    if rot is not None and any(abs(a) > 1e-6 for a in rot):
        o["rotation"] = vec(*rot)
    if scale is not None:
        o["scale"] = vec(*scale)
    if repeat is not None:
        o["repeat"] = repeat
    if comps:
        o["components"] = comps
    if children is not None:
        o["children"] = children
    return o


def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


class Level:
    def __init__(self, name, description, end, kids=3, ground_mat="ground"):
        self.name = name
        self.description = description
        self.end = end
        self.kids = kids
        self.track = []
        self.decor = []
        self.coins = []
        self.balls = []
        self.hazards = []
        self.links = []
        self.ground_mat = ground_mat

    # --- ground ---------------------------------------------------------------------------
    def ground(self, x, z0, z1, width, yaw=0.0, inner=True, name="ground"):
        """An axis-aligned (or yawed about its centre) walkable block from z0 to z1."""
        length = z1 - z0
        cz = (z0 + z1) / 2
        self.track.append(obj(name=name, template="ground", pos=(x, -0.5, cz), rot=(0, yaw, 0), scale=(width, 1, length)))
        if inner and width >= 5:
            self.track.append(obj(name="stripe", template="groundInner", pos=(x, 0.01, cz), rot=(0, yaw, 0),
                                  scale=(min(1.6, width * 0.16), 0.02, max(0.5, length - 1.0))))

    def segment(self, a, b, width, ext_a=0.0, ext_b=0.0, inner=True):
        (ax, az), (bx, bz) = a, b
        dx, dz = bx - ax, bz - az
        length = math.hypot(dx, dz)
        ux, uz = dx / length, dz / length
        sa = (ax - ux * ext_a, az - uz * ext_a)
        sb = (bx + ux * ext_b, bz + uz * ext_b)
        cx, cz = (sa[0] + sb[0]) / 2, (sa[1] + sb[1]) / 2
        total = length + ext_a + ext_b
        yaw = yaw_of(dx, dz)
        self.track.append(obj(name="ground", template="ground", pos=(cx, -0.5, cz), rot=(0, yaw, 0), scale=(width, 1, total)))
        if inner and width >= 5:
            # The stripe runs along the leg itself, clear of the joints.
            mx, mz = (ax + bx) / 2, (az + bz) / 2
            self.track.append(obj(name="stripe", template="groundInner", pos=(mx, 0.01, mz), rot=(0, yaw, 0),
                                  scale=(min(1.6, width * 0.16), 0.02, max(0.5, length - 3.0))))

    def wall(self, a, b, height=WALL_H, thickness=WALL_T, studs=True):
        (ax, az), (bx, bz) = a, b
        dx, dz = bx - ax, bz - az
        length = math.hypot(dx, dz)
        if length < 0.05:
            return
        yaw = yaw_of(dx, dz)
        cx, cz = (ax + bx) / 2, (az + bz) / 2
        self.track.append(obj(name="sideWall", template="sideWall", pos=(cx, height / 2, cz), rot=(0, yaw, 0),
                              scale=(thickness, height, length + thickness * 0.5)))
        if studs and length > 3:
            n = int(length // 3)
            ux, uz = dx / length, dz / length
            step = length / n
            t = step * 0.5
            self.decor.append(obj(name="stud", template="stud", pos=(ax + ux * t, height + 0.03, az + uz * t),
                                  repeat={"count": n, "step": vec(ux * step, 0, uz * step)}))

    def corridor(self, points, width, walls=True, inner=True):
        """A track along a centre line with mitred joints; walls on both sides."""
        n = len(points)
        dirs = []
        for i in range(n - 1):
            dx, dz = points[i + 1][0] - points[i][0], points[i + 1][1] - points[i][1]
            l = math.hypot(dx, dz)
            dirs.append((dx / l, dz / l))
        half = width / 2
        # Ground: each leg grown at its joints to cover the outer corner.
        for i in range(n - 1):
            ext_a = ext_b = 0.0
            if i > 0:
                ext_a = half * math.tan(abs(self._turn(dirs[i - 1], dirs[i])) / 2) + 0.3
            if i < n - 2:
                ext_b = half * math.tan(abs(self._turn(dirs[i], dirs[i + 1])) / 2) + 0.3
            self.segment(points[i], points[i + 1], width, ext_a, ext_b, inner)
        if not walls:
            return
        for side in (-1, 1):
            off = side * (half + WALL_T / 2)
            line = []
            for i in range(n):
                if i == 0:
                    nx, nz = dirs[0][1], -dirs[0][0]
                    k = 1.0
                elif i == n - 1:
                    nx, nz = dirs[-1][1], -dirs[-1][0]
                    k = 1.0
                else:
                    ax, az = dirs[i - 1][1], -dirs[i - 1][0]
                    bx, bz = dirs[i][1], -dirs[i][0]
                    nx, nz = ax + bx, az + bz
                    l = math.hypot(nx, nz)
                    nx, nz = nx / l, nz / l
                    k = 1.0 / max(0.3, nx * ax + nz * az)
                line.append((points[i][0] + nx * off * k, points[i][1] + nz * off * k))
            for i in range(n - 1):
                self.wall(line[i], line[i + 1])

    @staticmethod
    def _turn(d0, d1):
        return math.atan2(d0[0] * d1[1] - d0[1] * d1[0], d0[0] * d1[0] + d0[1] * d1[1])

    def side_walls(self, x, z0, z1, width):
        half = width / 2 + WALL_T / 2
        self.wall((x - half, z0), (x - half, z1))
        self.wall((x + half, z0), (x + half, z1))

    def cross_wall(self, z, x0, x1, openings, gate_templates=None):
        """A wall across the track from x0 to x1 at z, with openings [(centre, width)]; a gate
        template may stand in an opening."""
        cuts = sorted(openings, key=lambda o: o[0])
        x = x0
        for (c, w) in cuts:
            self.wall((x, z), (c - w / 2, z), studs=False)
            x = c + w / 2
        self.wall((x, z), (x1, z), studs=False)
        for i, (c, w) in enumerate(cuts):
            t = gate_templates[i] if gate_templates else None
            if t:
                self.hazards.append(obj(template=t, pos=(c, 0, z)))

    def water(self, z0, z1, width=60):
        self.decor.append(obj(name="water", comps=[{"type": "MeshRenderer", "mesh": "box", "material": "#2A86B8",
                                                   "emission": "#08263A", "castShadows": False}],
                              pos=((0), -1.6, (z0 + z1) / 2), scale=(width, 0.2, z1 - z0)))

    def link(self, x, z0, z1):
        """An off-mesh link across a gap from z0 to z1 (both ways)."""
        self.links.append(obj(name="link", pos=(x, 0, (z0 + z1) / 2),
                              comps=[{"type": "OffMeshLink", "start": vec(0, 0, -(z1 - z0) / 2 - 0.3),
                                      "end": vec(0, 0, (z1 - z0) / 2 + 0.3)}]))
        # Stepping stones in the gap, so the crossing reads as a hop.
        self.decor.append(obj(name="steppingStone", comps=[{"type": "MeshRenderer", "mesh": "cylinder",
                                                           "material": "wood"}],
                              pos=(x, -0.35, (z0 + z1) / 2), scale=(1.1, 0.25, 1.1)))

    # --- collectables ---------------------------------------------------------------------
    def coin(self, x, z):
        self.coins.append(obj(template="coin", pos=(x, COIN_Y, z)))

    def coin_line(self, a, b, count):
        if count == 1:
            self.coin((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            return
        step = ((b[0] - a[0]) / (count - 1), (b[1] - a[1]) / (count - 1))
        self.coins.append(obj(template="coin", pos=(a[0], COIN_Y, a[1]),
                              repeat={"count": count, "step": vec(step[0], 0, step[1])}))

    def coin_row(self, x, z, yaw=0.0):
        self.coins.append(obj(template="coinRow", pos=(x, 0, z), rot=(0, yaw, 0)))

    def coin_arc(self, x, z, left=False):
        # The arc bulges 3 m to +x over 9 m; turned round it bulges the other way.
        if left:
            self.coins.append(obj(template="coinArc", pos=(x, 0, z + 9), rot=(0, 180, 0)))
        else:
            self.coins.append(obj(template="coinArc", pos=(x, 0, z)))

    def perfect(self, x, z, yaw=0.0):
        self.coins.append(obj(template="coinGroup", pos=(x, 0, z), rot=(0, yaw, 0)))

    def ball(self, x, z):
        self.balls.append(obj(template="ball", pos=(x, 0, z)))

    # --- hazards --------------------------------------------------------------------------
    def spikes(self, x, z, width=3.2, yaw=0.0):
        self.hazards.append(obj(template="obstacle.spikes", pos=(x, 0, z), rot=(0, yaw, 0),
                                scale=(width / 3.2, 1, 1)))

    def bar(self, x, z, width=3.2, yaw=0.0):
        self.hazards.append(obj(template="obstacle.bar", pos=(x, 0, z), rot=(0, yaw, 0), scale=(width / 3.2, 1, 1)))

    def gate(self, colour, x, z, yaw=0.0):
        self.hazards.append(obj(template="gate." + colour, pos=(x, 0, z), rot=(0, yaw, 0)))

    # --- output ---------------------------------------------------------------------------
    def build(self, progress=4):
        end = self.end
        children = []
        children.append(obj(name="Track", children=self.track))
        if self.links:
            children.append(obj(name="Links", children=self.links))
        children.append(obj(name="Decor", children=self.decor))
        children.append(obj(name="Coins", children=self.coins))
        children.append(obj(name="Balls", children=self.balls))
        children.append(obj(name="Hazards", children=self.hazards))
        # Guards, shooters and crowds of later levels go here.
        children.append(obj(name="Enemies", children=[]))
        triggers = []
        if progress >= 2:
            # The bar spreads its triggers from the first one to the 100 % mark, along the
            # parent's x, which runs down the level.
            first = end / progress
            for i in range(progress):
                triggers.append(obj(name="progress%d" % i, template="progressTrigger", layer=IGNORE_RAYCAST,
                                    pos=(first, 0, 0),
                                    comps=[{"type": "LevelProgress", "currentProgress": int(round(100 * (i + 1) / progress))}]))
            triggers.append(obj(name="mark100", pos=(end, 0, 0)))
            children.append(obj(name="Progress", rot=(0, -90, 0), children=triggers))
        records = []
        if progress >= 2:
            records.append({"type": "LevelProgressTriggers",
                            "triggers": ["Progress/progress%d" % i for i in range(progress)],
                            "mark100": "Progress/mark100"})
        area = "Level_End_Mini_Game_Parent"
        records.append({"type": "LevelsVariables",
                        "allKids": ["%s/Cage/kids/Kid%d" % (area, i) for i in range(self.kids)],
                        "allKidsPosRefs": ["%s/kidPlace%d" % (area, i) for i in range(self.kids)]})
        children.append(obj(name="LevelRecords", comps=records))
        finish = "finishArea" if self.kids == 3 else "finishArea.%d" % self.kids
        children.append(obj(name=area, template=finish, pos=(0, 0, end)))
        return {"format": 1, "description": self.description, "name": "Level_" + self.name, "children": children}


def to_json(v, indent=0):
    """JSON with short objects and number lists kept on one line."""
    flat = json.dumps(v, separators=(", ", ": "))
    if len(flat) + indent <= 108 or not isinstance(v, (dict, list)):
        return flat
    pad = "  " * (indent // 2 + 1)
    end = "  " * (indent // 2)
    if isinstance(v, dict):
        items = [pad + json.dumps(k) + ": " + to_json(x, indent + 2) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + end + "}"
    items = [pad + to_json(x, indent + 2) for x in v]
    return "[\n" + ",\n".join(items) + "\n" + end + "]"


def dump(level, data):
    path = os.path.join(OUT, level.name + ".json")
    with open(path, "w") as f:
        f.write(to_json(data) + "\n")
    print("wrote", path)


LEVELS = []


def level(fn):
    LEVELS.append(fn)
    return fn


# ------------------------------------------------------------------------------------------
# The first band


@level
def low_01():
    L = Level("low_01", "First taps: a short, wide, straight run with nothing in the way. Tap the coins on "
              "either side, pick up the balls, walk into the reward area.", end=36, kids=2)
    L.ground(0, -6, 36, 12)
    L.side_walls(0, -6, 36, 12)
    L.ball(0, 5)
    L.coin_row(-3, 8)
    L.coin_row(3, 17)
    L.ball(-2, 22)
    L.perfect(0, 26)
    return L.build(progress=2)


@level
def low_02():
    L = Level("low_02", "Swerve: coin arcs pull the father left and right; one strip of spikes on the left "
              "half teaches going round.", end=50, kids=3)
    L.ground(0, -6, 50, 11)
    L.side_walls(0, -6, 50, 11)
    L.ball(0, 4)
    L.coin_arc(0.5, 7)
    L.ball(2.5, 18)
    L.coin_arc(-0.5, 20, left=True)
    L.spikes(-2.7, 33, width=5.0)
    L.coin_row(3, 31)
    L.ball(-3, 40)
    L.perfect(0, 41.5)
    return L.build(progress=3)


@level
def low_03():
    L = Level("low_03", "Zigzag: the track bends left and right between walls; coins run along each leg and a "
              "bar blocks half of the long leg.", end=64, kids=3)
    pts = [(0, -6), (0, 8), (-5, 22), (5, 38), (0, 52), (0, 64)]
    L.corridor(pts, 9)
    L.ball(0, 4)
    L.coin_line((-0.7, 10), (-4.3, 20), 6)
    L.ball(-4.5, 24)
    L.coin_line((-3.5, 25.5), (3.5, 36.5), 7)
    L.bar(-1.8, 30.5, width=3.6, yaw=yaw_of(10, 16) )
    L.coin_line((4.2, 40), (1, 50), 6)
    L.ball(2, 45)
    L.perfect(0, 54.5)
    return L.build(progress=4)


@level
def low_04():
    L = Level("low_04", "Red light: a wall across the track with one red gate that opens and shuts every "
              "second; wait for it. A bar guards the right side after it.", end=62, kids=3)
    L.ground(0, -6, 62, 11)
    L.side_walls(0, -6, 62, 11)
    L.ball(0, 4)
    L.ball(-3, 11)
    L.coin_row(3, 8)
    L.coin_row(-3, 15)
    L.cross_wall(26, -5.5, 5.5, [(0, 3.2)], ["gate.red"])
    L.coin_line((0, 30), (0, 37), 5)
    L.bar(2.6, 42, width=4.6)
    L.coin_row(-3, 40)
    L.ball(-2, 48)
    L.perfect(1.5, 51)
    return L.build(progress=4)


@level
def low_05():
    L = Level("low_05", "Stepping stones: islands over the water, a hop across each gap and a narrow bridge "
              "with a row of coins; spikes on the third island.", end=70, kids=2)
    L.water(-10, 72)
    L.ground(0, -6, 14, 12)
    L.ground(0, 16.5, 30, 10)
    L.ground(0, 29.8, 40.2, 3.5, inner=False, name="bridge")
    L.ground(0, 40, 55, 12)
    L.ground(0, 57.5, 70.2, 11)
    for x in (-2.5, 2.5):
        L.link(x, 14, 16.5)
        L.link(x, 55, 57.5)
    L.ball(0, 4)
    L.coin_row(-3, 5)
    L.coin_row(3, 18)
    L.ball(-2, 24)
    L.coin_row(0, 31.5)
    L.spikes(2.6, 47, width=5.0)
    L.coin_arc(-4.5, 42)
    L.ball(-1, 52)
    L.perfect(0, 60)
    return L.build(progress=4)


@level
def low_06():
    L = Level("low_06", "Slalom: spike strips from alternate walls, each leaving one side open; the coins "
              "show the way through.", end=80, kids=3)
    L.ground(0, -6, 80, 12)
    L.side_walls(0, -6, 80, 12)
    L.ball(0, 4)
    L.ball(2, 8)
    for i, z in enumerate((16, 28, 40, 52, 64)):
        left = i % 2 == 0
        L.spikes(-2.8 if left else 2.8, z, width=6.4)
        L.coin_line((3.5 if left else -3.5, z - 3), (3.5 if left else -3.5, z + 3), 5)
        if i == 2:
            L.ball(-3.5 if left else 3.5, z + 5)
    L.perfect(0, 68.5)
    return L.build(progress=4)


@level
def low_07():
    L = Level("low_07", "Gate garden: two walls of coloured gates. Green and blue stay shut; the red ones open "
              "and close; one gap in the first wall is free.", end=84, kids=4)
    L.ground(0, -6, 84, 14)
    L.side_walls(0, -6, 84, 14)
    L.ball(0, 4)
    L.ball(-3, 10)
    L.coin_row(3, 6)
    L.cross_wall(22, -7, 7, [(-4.5, 3.2), (0, 3.2), (4.5, 3.2)], [None, "gate.red", "gate.green"])
    L.coin_line((-4.5, 16), (-4.5, 20), 3)
    L.coin_line((0, 26), (0, 34), 5)
    L.ball(4, 34)
    L.cross_wall(44, -7, 7, [(-4.5, 3.2), (0, 3.2), (4.5, 3.2)], ["gate.red", "gate.blue", "gate.red"])
    L.coin_arc(-1.5, 48)
    L.spikes(3, 62, width=6.0)
    L.coin_row(-3.5, 58)
    L.ball(-2, 66)
    L.perfect(0, 72)
    return L.build(progress=4)


@level
def low_08():
    L = Level("low_08", "Bridges: two long narrow bridges off to one side, bars half across them, and a hop to "
              "the last island.", end=90, kids=3)
    L.water(-10, 92)
    L.ground(0, -6, 12.2, 12)
    L.ground(-3, 12, 30.2, 4.2, inner=False, name="bridge")
    L.ground(0, 30, 44.2, 14)
    L.ground(3, 44, 62.2, 4.2, inner=False, name="bridge")
    L.ground(0, 62, 76, 12)
    L.ground(0, 78.5, 90.2, 11)
    for x in (-2.5, 2.5):
        L.link(x, 76, 78.5)
    L.ball(0, 3)
    L.coin_row(-3, 5)
    L.coin_line((-3, 14), (-3, 28), 8)
    L.bar(-3.9, 21, width=1.7)
    L.ball(0, 33)
    L.coin_arc(-4, 34)
    L.coin_line((3, 46), (3, 60), 8)
    L.bar(2.1, 53, width=1.7)
    L.ball(3, 63)
    L.spikes(-2.5, 70, width=5)
    L.coin_row(3, 67)
    L.perfect(0, 80)
    return L.build(progress=4)


@level
def low_09():
    L = Level("low_09", "Zigzag gates: a long zigzag between walls with bars on the legs and a red gate on the "
              "last straight.", end=92, kids=3)
    pts = [(0, -6), (0, 10), (6, 26), (-6, 46), (4, 66), (0, 76), (0, 92)]
    L.corridor(pts, 8.5)
    L.ball(0, 4)
    L.ball(1.5, 12)
    L.coin_line((0.8, 12), (5.2, 24), 6)
    L.bar(4.0, 21, width=3.2, yaw=yaw_of(6, 16))
    L.coin_line((4.6, 29), (-4.6, 43), 7)
    L.spikes(-1.5, 37, width=3.6, yaw=yaw_of(-12, 20))
    L.ball(-5, 48)
    L.coin_line((-5, 49), (3, 63), 7)
    L.bar(0.3, 57, width=3.4, yaw=yaw_of(10, 20))
    L.cross_wall(84, -4.25, 4.25, [(0, 3.2)], ["gate.red"])
    L.coin_line((0, 78), (0, 82), 3)
    L.perfect(0, 86)
    return L.build(progress=4)


@level
def low_10():
    L = Level("low_10", "Gauntlet: a slalom, a red gate, a hop to an island, a bridge with a bar and a last "
              "slalom before the reward run.", end=110, kids=4)
    L.water(-10, 112)
    L.ground(0, -6, 34, 12)
    L.side_walls(0, -6, 34, 12)
    L.ground(0, 36.5, 56.2, 12)
    L.ground(0, 56, 70.2, 4.2, inner=False, name="bridge")
    L.ground(0, 70, 110.2, 12)
    L.side_walls(0, 70, 110.2, 12)
    for x in (-2.5, 2.5):
        L.link(x, 34, 36.5)
    L.ball(0, 3)
    L.ball(-2, 7)
    L.spikes(-2.8, 12, width=6.4)
    L.coin_line((3.5, 9), (3.5, 15), 4)
    L.spikes(2.8, 20, width=6.4)
    L.coin_line((-3.5, 17), (-3.5, 23), 4)
    L.cross_wall(29, -6, 6, [(0, 3.2)], ["gate.red"])
    L.ball(3, 40)
    L.coin_arc(-3, 40)
    L.coin_row(0, 58)
    L.bar(0.9, 63, width=2.0)
    L.ball(0, 72)
    for i, z in enumerate((80, 90, 100)):
        left = i % 2 == 1
        L.spikes(-2.8 if left else 2.8, z, width=6.4)
        L.coin_line((3.5 if left else -3.5, z - 2.5), (3.5 if left else -3.5, z + 2.5), 4)
    L.perfect(0, 102.5)
    return L.build(progress=5)


# ------------------------------------------------------------------------------------------
# The second band


@level
def medium_01():
    L = Level("medium_01", "Switchback: an S of walled legs with a red gate on each long straight and bars on "
              "the bends.", end=104, kids=3)
    pts = [(0, -6), (0, 8), (-7, 20), (-7, 36), (7, 54), (7, 70), (0, 82), (0, 104)]
    L.corridor(pts, 9)
    L.ball(0, 3)
    L.ball(-1, 9)
    L.coin_line((-1, 10), (-6, 18.5), 5)
    L.cross_wall(28, -11.5, -2.5, [(-7, 3.2)], ["gate.red"])
    L.coin_line((-7, 31), (-7, 35), 3)
    L.ball(-5, 38)
    L.coin_line((-5.5, 39), (5.5, 51), 7)
    L.bar(-1.5, 43, width=3.5, yaw=yaw_of(14, 18))
    L.cross_wall(62, 2.5, 11.5, [(7, 3.2)], ["gate.red"])
    L.coin_line((7, 64.5), (7, 68.5), 3)
    L.ball(6, 72)
    L.coin_line((6, 72), (1, 80.5), 5)
    L.spikes(2.5, 90, width=4)
    L.coin_row(-2.5, 86)
    L.perfect(0, 95)
    return L.build(progress=5)


@level
def medium_02():
    L = Level("medium_02", "Archipelago: six islands stepping left and right over the water, three hops and two "
              "bridges, spikes on the wide islands.", end=112, kids=4)
    L.water(-10, 114, width=70)
    L.ground(0, -6, 12, 12)
    L.ground(-4, 14.5, 30, 12)
    L.ground(-4, 29.8, 40.2, 3.6, inner=False, name="bridge")
    L.ground(0, 40, 56, 14)
    L.ground(5, 58.5, 72, 11)
    L.ground(5, 71.8, 82.2, 3.6, inner=False, name="bridge")
    L.ground(0, 82, 96, 14)
    L.ground(0, 98.5, 112.2, 12)
    for x in (-3, 1):
        L.link(x, 12, 14.5)
    for x in (2, 7):
        L.link(x, 56, 58.5)
    for x in (-2.5, 2.5):
        L.link(x, 96, 98.5)
    L.ball(0, 3)
    L.coin_row(-3, 4)
    L.ball(-5, 18)
    L.coin_arc(-6, 19)
    L.coin_row(-4, 31.5)
    L.spikes(-3, 47, width=5)
    L.spikes(3.5, 52, width=5)
    L.coin_line((3.5, 44), (3.5, 49), 3)
    L.coin_line((-3.5, 50), (-3.5, 55), 3)
    L.ball(5, 62)
    L.coin_row(5, 73.5)
    L.ball(-3, 86)
    L.spikes(2.5, 89, width=6)
    L.coin_arc(-4, 84)
    L.perfect(0, 101)
    return L.build(progress=5)


@level
def medium_03():
    L = Level("medium_03", "Checkerboard: a wide walled field with a chequer of spike pads; coins sit in the "
              "lanes between them.", end=96, kids=3)
    L.ground(0, -6, 96, 16)
    L.side_walls(0, -6, 96, 16)
    L.ball(0, 3)
    L.ball(-3, 7)
    L.ball(3, 7)
    for row, z in enumerate(range(14, 86, 9)):
        xs = (-5.5, 0, 5.5) if row % 2 == 0 else (-2.75, 2.75)
        for x in xs:
            L.spikes(x, z, width=2.6)
        lanes = (-2.75, 2.75) if row % 2 == 0 else (-5.5, 0, 5.5)
        for x in lanes:
            L.coin(x, z)
        if row == 4:
            L.ball(0, z + 4.5)
    L.perfect(0, 87.5)
    return L.build(progress=4)


@level
def medium_04():
    L = Level("medium_04", "Red corridor: pairs of red gates close behind each other between walls, bars in the "
              "open stretches; time both gates of a pair.", end=100, kids=4)
    L.ground(0, -6, 100, 10)
    L.side_walls(0, -6, 100, 10)
    L.ball(0, 3)
    L.ball(2, 8)
    L.coin_row(-2.5, 6)
    L.cross_wall(20, -5, 5, [(0, 3.2)], ["gate.red"])
    L.cross_wall(26, -5, 5, [(0, 3.2)], ["gate.red"])
    L.coin_line((0, 22), (0, 24), 2)
    L.ball(-2.5, 32)
    L.bar(2.2, 38, width=4.4)
    L.coin_row(-2.5, 36)
    L.bar(-2.2, 48, width=4.4)
    L.coin_row(2.5, 46)
    L.cross_wall(58, -5, 5, [(-2.5, 3.2)], ["gate.red"])
    L.cross_wall(66, -5, 5, [(2.5, 3.2)], ["gate.red"])
    L.coin_line((-1.5, 60.5), (1.5, 63.5), 3)
    L.ball(0, 72)
    L.spikes(-2.5, 80, width=4.6)
    L.coin_row(2.5, 77)
    L.perfect(0, 88)
    return L.build(progress=5)


@level
def medium_05():
    L = Level("medium_05", "Grand tour: a zigzag start, a slalom, two red gates, a hop to an island, a bridge "
              "with a bar, and a chequer of spikes before the reward run.", end=140, kids=4)
    L.water(-10, 142, width=70)
    pts = [(0, -6), (0, 6), (-5, 18), (5, 32), (0, 42), (0, 58)]
    L.corridor(pts, 10)
    L.ground(0, 60.5, 80, 12)
    L.side_walls(0, 60.5, 80, 12)
    L.ground(0, 79.8, 92.2, 4.2, inner=False, name="bridge")
    L.ground(0, 92, 140.2, 14)
    L.side_walls(0, 92, 140.2, 14)
    for x in (-2.5, 2.5):
        L.link(x, 58, 60.5)
    L.ball(0, 3)
    L.ball(-1, 8)
    L.coin_line((-1, 8), (-4.2, 16), 5)
    L.coin_line((-3.5, 20.5), (3.5, 29.5), 6)
    L.bar(1.8, 27, width=3.8, yaw=yaw_of(10, 14))
    L.ball(4, 33)
    L.coin_line((4, 34), (0.6, 41), 4)
    L.cross_wall(48, -5, 5, [(0, 3.2)], ["gate.red"])
    L.coin_line((0, 51), (0, 56), 3)
    L.spikes(-2.8, 66, width=6.4)
    L.coin_line((3.5, 63), (3.5, 69), 4)
    L.spikes(2.8, 74, width=6.4)
    L.coin_line((-3.5, 71), (-3.5, 77), 4)
    L.coin_row(0, 82)
    L.bar(0.9, 88, width=2.0)
    L.ball(0, 94)
    L.cross_wall(100, -7, 7, [(-4, 3.2), (4, 3.2)], ["gate.red", "gate.green"])
    for row, z in enumerate(range(110, 132, 7)):
        xs = (-4.5, 0, 4.5) if row % 2 == 0 else (-2.25, 2.25)
        for x in xs:
            L.spikes(x, z, width=2.4)
        for x in ((-2.25, 2.25) if row % 2 == 0 else (-4.5, 0, 4.5)):
            L.coin(x, z)
    L.perfect(0, 131)
    return L.build(progress=5)


def main():
    os.makedirs(OUT, exist_ok=True)
    for fn in LEVELS:
        data = fn()
        class N:
            pass
        n = N()
        n.name = fn.__name__
        dump(n, data)


if __name__ == "__main__":
    main()
