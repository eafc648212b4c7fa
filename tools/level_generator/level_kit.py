"""The pieces the level generator lays levels out with: ground, walls, bridges, hops, ramps,
collectables, obstacles and gates, the enemies, and the colour theme's backdrop and props.

Coordinates: y up, +z down the level; the father starts at the origin facing +z; ground tops
are at y 0 unless a ramp raises them; the reward area ("finishArea") starts at the level's
`end` z on x 0.
"""
import json
import math
import random
import zlib

IGNORE_RAYCAST = 2
COIN_Y = 0.9
WALL_H = 1.0
WALL_T = 0.6
BACKDROP_Y = -1.7  # centre of the surface under the level (its top at -1.6)

# The band sizes: level n of the second band plays medium template (n - 1) mod MEDIUM.
LOW = 20
MEDIUM = 30


def first_level_of(band, index):
    """The first level number that plays template `index` (0-based) of `band`."""
    if band == "low":
        return index + 1
    n = LOW + 1
    while (n - 1) % MEDIUM != index:
        n += 1
    return n


# The places a level can be, in the order levels take them (level n is theme (n - 1) mod the
# count, so neighbours always differ). The game paints each one's ground, edges, sky and finish
# arch (game/content/look/LevelThemes.cpp, by the same names); here: the surface under the
# level (dark enough that the track stands out: the level sheet measures it), the water of
# island levels, and the props round the track.
THEMES = [
    {"name": "meadow", "backdrop": "#2C5A25", "water": "#1D4E6E"},
    {"name": "beach", "backdrop": "#0D4A7A", "water": "#0D4A7A"},
    {"name": "candy", "backdrop": "#4E2350", "water": "#3A2A6A"},
    {"name": "desert", "backdrop": "#5A2C16", "water": "#1A3552"},
    {"name": "snow", "backdrop": "#1A3157", "water": "#101E38"},
    {"name": "forest", "backdrop": "#1F2F1A", "water": "#15324A"},
    {"name": "cave", "backdrop": "#120E26", "water": "#16284A"},
    {"name": "harbour", "backdrop": "#0C3857", "water": "#0C3857"},
    {"name": "city", "backdrop": "#202336", "water": "#1A2A44"},
    {"name": "volcano", "backdrop": "#8A240C", "water": "#8A240C"},
    {"name": "moon", "backdrop": "#0A0E24", "water": "#0A0E24"},
    {"name": "temple", "backdrop": "#163A25", "water": "#124A4A"},
    {"name": "clouds", "backdrop": "#5E86D6", "water": "#5E86D6"},
    {"name": "toys", "backdrop": "#3A2A5A", "water": "#2A3A7A"},
]


def theme_of(level_number):
    return (level_number - 1) % len(THEMES)


def variant_of(level_number):
    """The time of day the level's place is seen at (0 day, 1 sunset, 2 dusk, 3 dawn mist): the
    levels sharing a place come round every len(THEMES) levels, each at another time."""
    return (level_number - 1) // len(THEMES) % 4


def theme_record(level_number):
    rec = {"type": "LevelTheme", "theme": THEMES[theme_of(level_number)]["name"]}
    if variant_of(level_number):
        rec["variant"] = variant_of(level_number)
    return rec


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


def mesh(mesh_name, material, emission=None, shadows=True):
    m = {"type": "MeshRenderer", "mesh": mesh_name, "material": material}
    if emission:
        m["emission"] = emission
    if not shadows:
        m["castShadows"] = False
    return m


def part(name, mesh_name, material, pos, scale, rot=None, emission=None, shadows=True):
    return obj(name=name, pos=pos, rot=rot, scale=scale, comps=[mesh(mesh_name, material, emission, shadows)])


def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


# --- props, one family per theme ----------------------------------------------------------

def prop(theme, kind, rng):
    """A decoration standing on the backdrop (its origin at the backdrop's top)."""
    t = THEMES[theme]["name"]
    pick = rng.choice
    if t == "meadow":
        if kind == 0:
            return [part("trunk", "cylinder", "wood", (0, 1.0, 0), (0.4, 1.0, 0.4)),
                    part("crown", "sphere", pick(["#6CCB4A", "#8BDB5A"]), (0, 2.7, 0), (2.4, 2.2, 2.4))]
        if kind == 1:
            return [part("bale", "cylinder", "#E8C05A", (0, 0.6, 0), (1.4, 0.6, 1.4), rot=(90, 0, 0))]
        return [part("stem", "cylinder", "#4F9A4A", (0, 0.5, 0), (0.12, 0.5, 0.12)),
                part("bloom", "sphere", pick(["#FF6FA0", "#FFD23F", "#FFFFFF"]), (0, 1.1, 0), (0.7, 0.5, 0.7), emission="#302020")]
    if t == "beach":
        if kind == 0:
            return [part("trunk", "cylinder", "wood", (0, 1.6, 0), (0.35, 1.6, 0.35), rot=(0, 0, 6)),
                    part("leaves", "sphere", "#3FBF6F", (0.2, 3.3, 0), (2.6, 0.5, 1.0), rot=(0, 30, 8)),
                    part("leaves", "sphere", "#2FA85E", (0.2, 3.3, 0), (2.6, 0.5, 1.0), rot=(0, -40, -8))]
        if kind == 1:
            return [part("pole", "cylinder", "white", (0, 1.1, 0), (0.12, 1.1, 0.12)),
                    part("shade", "cone", pick(["#FF7A59", "#2EC4CF", "#FFD23F"]), (0, 1.9, 0), (2.6, 0.7, 2.6))]
        return [part("buoy", "sphere", "#FF6B5A", (0, 0.3, 0), (0.9, 0.9, 0.9)),
                part("band", "cylinder", "white", (0, 0.3, 0), (0.95, 0.12, 0.95))]
    if t == "candy":
        if kind == 0:
            top = pick(["#FFD1E8", "#B8F2E6", "#FFF3B0"])
            return [part("stick", "cylinder", "white", (0, 1.4, 0), (0.18, 1.4, 0.18)),
                    part("sweet", "sphere", top, (0, 3.0, 0), (1.4, 1.4, 0.5), emission="#402030")]
        return [part("gumdrop", "sphere", pick(["#FF8FB8", "#9BE7C4", "#FFE27A"]), (0, 0.5, 0), (1.6, 1.2, 1.6))]
    if t == "desert":
        if kind == 0:
            return [part("cactus", "capsule", "#4F9A4A", (0, 1.4, 0), (0.8, 1.4, 0.8)),
                    part("arm", "capsule", "#4F9A4A", (0.55, 1.7, 0), (0.4, 0.6, 0.4)),
                    part("arm", "capsule", "#4F9A4A", (-0.5, 1.3, 0), (0.36, 0.5, 0.36))]
        return [part("rock", "icosphere", "#C98B5A", (0, 0.4, 0), (1.8, 1.0, 1.4), rot=(0, rng.randint(0, 90), 0))]
    if t == "snow":
        if kind == 0:
            return [part("trunk", "cylinder", "wood", (0, 0.4, 0), (0.3, 0.4, 0.3)),
                    part("pine", "cone", "#2F6B4F", (0, 0.8, 0), (1.8, 1.6, 1.8)),
                    part("pine", "cone", "#2F6B4F", (0, 1.8, 0), (1.3, 1.3, 1.3)),
                    part("snow", "cone", "#F4FAFF", (0, 2.7, 0), (0.7, 0.55, 0.7))]
        return [part("base", "sphere", "#F4FAFF", (0, 0.6, 0), (1.3, 1.2, 1.3)),
                part("head", "sphere", "#F4FAFF", (0, 1.5, 0), (0.85, 0.85, 0.85)),
                part("nose", "cone", "#FF8A3D", (0, 1.5, -0.4), (0.15, 0.4, 0.15), rot=(-90, 0, 0))]
    if t == "forest":
        if kind == 0:
            return [part("trunk", "cylinder", "wood", (0, 1.6, 0), (0.45, 1.6, 0.45)),
                    part("crown", "cone", pick(["#2F7A3A", "#3E8B3A"]), (0, 2.2, 0), (2.6, 3.4, 2.6))]
        return [part("stem", "cylinder", "#F6EEDC", (0, 0.45, 0), (0.35, 0.45, 0.35)),
                part("cap", "sphere", "#E0443C", (0, 0.95, 0), (1.2, 0.6, 1.2))]
    if t == "cave":
        c = pick(["#B9A6FF", "#8FE3FF", "#FF9FE0"])
        return [part("crystal", "icosphere", c, (0, 1.4, 0), (0.8, 2.8, 0.8), emission="#2A1A55"),
                part("shard", "icosphere", c, (0.7, 0.6, 0.3), (0.45, 1.2, 0.45), rot=(0, 0, -20), emission="#2A1A55")]
    if t == "harbour":
        if kind == 0:
            return [part("crate", "box", "wood", (0, 0.6, 0), (1.2, 1.2, 1.2), rot=(0, rng.randint(0, 45), 0)),
                    part("crate", "box", "#B87A4A", (0.2, 1.6, 0.1), (0.8, 0.8, 0.8), rot=(0, rng.randint(0, 45), 0))]
        if kind == 1:
            return [part("tower", "cylinder", "white", (0, 2.2, 0), (0.9, 2.2, 0.9)),
                    part("band", "cylinder", "#FF5A4A", (0, 2.6, 0), (0.95, 0.4, 0.95)),
                    part("lamp", "sphere", "#FFE27A", (0, 4.7, 0), (0.8, 0.8, 0.8), emission="#806010")]
        return [part("barrel", "cylinder", pick(["#2F6FB5", "#FF5A4A"]), (0, 0.5, 0), (0.8, 0.5, 0.8))]
    if t == "city":
        h = rng.uniform(3.0, 7.0)
        body = pick(["#5A6078", "#6A7090", "#4A5066"])
        return [part("block", "box", body, (0, h / 2, 0), (2.4, h, 2.4)),
                part("windows", "box", "#FFE9A0", (0, h / 2, 0), (2.45, h * 0.8, 0.6), emission="#806030"),
                part("roof", "box", "#FFD23F", (0, h + 0.1, 0), (2.6, 0.2, 2.6))]
    if t == "volcano":
        if kind == 0:
            return [part("rock", "icosphere", "#3A2A2A", (0, 0.7, 0), (2.0, 1.6, 1.8), rot=(0, rng.randint(0, 90), 0)),
                    part("glow", "icosphere", "#FF8A3D", (0.3, 1.3, 0), (0.5, 0.5, 0.5), emission="#FF5A1A")]
        return [part("cone", "cone", "#4A3434", (0, 0, 0), (2.6, 2.4, 2.6)),
                part("ember", "sphere", "#FFD23F", (0, 2.5, 0), (0.6, 0.6, 0.6), emission="#FF7A1A")]
    if t == "moon":
        if kind == 0:
            return [part("planet", "sphere", pick(["#FF6FD8", "#4ADCFF", "#FFD23F"]), (0, 3.0, 0), (1.6, 1.6, 1.6), emission="#202040"),
                    part("ring", "torus", "white", (0, 3.0, 0), (2.6, 0.2, 2.6), rot=(20, 0, 10))]
        return [part("mast", "cylinder", "#D2D6E2", (0, 1.2, 0), (0.12, 1.2, 0.12)),
                part("dish", "sphere", "#FFFFFF", (0, 2.5, 0), (1.2, 0.3, 1.2), rot=(30, 0, 0)),
                part("light", "sphere", "#FF6FD8", (0, 2.6, 0), (0.25, 0.25, 0.25), emission="#A02080")]
    if t == "temple":
        if kind == 0:
            return [part("column", "cylinder", "#D8C89E", (0, 1.8, 0), (0.8, 1.8, 0.8)),
                    part("capital", "box", "#C2AC82", (0, 3.7, 0), (1.2, 0.3, 1.2))]
        return [part("leaf", "sphere", "#3E9B3A", (0, 0.6, 0), (2.6, 0.4, 1.0), rot=(0, rng.randint(0, 180), 20)),
                part("leaf", "sphere", "#58B548", (0, 0.7, 0), (2.4, 0.4, 0.9), rot=(0, rng.randint(0, 180), -20))]
    if t == "clouds":
        if kind == 0:
            return [part("puff", "sphere", "white", (0, 0.6, 0), (2.2, 1.2, 1.6)),
                    part("puff", "sphere", "white", (0.9, 0.9, 0), (1.4, 1.2, 1.2)),
                    part("puff", "sphere", "#F2F4FF", (-0.9, 0.8, 0.2), (1.3, 1.0, 1.1))]
        return [part("string", "cylinder", "white", (0, 1.2, 0), (0.04, 1.2, 0.04)),
                part("balloon", "sphere", pick(["#FF8FC8", "#FFC94A", "#8FE3FF"]), (0, 2.9, 0), (0.9, 1.1, 0.9), emission="#202020")]
    # toys
    if kind == 0:
        cols = ["#FF5A5A", "#5AA2FF", "#FFE066", "#7ED957"]
        rng.shuffle(cols)
        return [part("block", "box", cols[0], (0, 0.5, 0), (1.0, 1.0, 1.0)),
                part("block", "box", cols[1], (0.3, 1.5, 0), (1.0, 1.0, 1.0), rot=(0, 25, 0)),
                part("block", "box", cols[2], (0, 2.5, 0.1), (1.0, 1.0, 1.0), rot=(0, -15, 0))]
    return [part("pencil", "cylinder", pick(["#FF5A5A", "#5AA2FF", "#7ED957"]), (0, 1.6, 0), (0.35, 1.6, 0.35)),
            part("tip", "cone", "#F2D49B", (0, 3.2, 0), (0.35, 0.5, 0.35))]


KINDS = {"meadow": 3, "beach": 3, "harbour": 3}


def prop_kind(theme, rng):
    """Which prop of the theme's family stands at the next spot."""
    n = KINDS.get(THEMES[theme]["name"], 2)
    roll = rng.random()
    return 0 if roll < 0.6 else (1 if n == 2 or roll < 0.85 else 2)


class Level:
    def __init__(self, band, index, description, end, kids=3, water=False, seed=None):
        self.band = band
        self.index = index
        self.name = "%s_%02d" % (band, index + 1)
        self.level_number = first_level_of(band, index)
        self.theme = theme_of(self.level_number)
        self.description = description
        self.end = end
        self.kids = kids
        self.water_level = water
        self.track = []
        self.decor = []
        self.coins = []
        self.balls = []
        self.hazards = []
        self.links = []
        self.enemies = []
        self.extents = []  # (xmin, xmax, zmin, zmax) of each ground piece, for the props
        self.rng = random.Random(seed if seed is not None else zlib.crc32(self.name.encode()))
        self.counter = 0
        self.needs_detector = False

    def uid(self, base):
        self.counter += 1
        return "%s%d" % (base, self.counter)

    # --- ground ---------------------------------------------------------------------------
    def ground(self, x, z0, z1, width, yaw=0.0, inner=True, name="ground", y=0.0):
        length = z1 - z0
        cz = (z0 + z1) / 2
        self.track.append(obj(name=name, template="ground", pos=(x, y - 0.5, cz), rot=(0, yaw, 0), scale=(width, 1, length)))
        if inner and width >= 5:
            self.track.append(obj(name="stripe", template="groundInner", pos=(x, y + 0.01, cz), rot=(0, yaw, 0),
                                  scale=(min(1.6, width * 0.16), 0.02, max(0.5, length - 1.0))))
        self.extents.append((x - width / 2, x + width / 2, z0, z1))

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
            mx, mz = (ax + bx) / 2, (az + bz) / 2
            self.track.append(obj(name="stripe", template="groundInner", pos=(mx, 0.01, mz), rot=(0, yaw, 0),
                                  scale=(min(1.6, width * 0.16), 0.02, max(0.5, length - 3.0))))
        self.extents.append((min(ax, bx) - width / 2, max(ax, bx) + width / 2, min(az, bz), max(az, bz)))

    def wall(self, a, b, height=WALL_H, thickness=WALL_T, studs=True, y=0.0):
        (ax, az), (bx, bz) = a, b
        dx, dz = bx - ax, bz - az
        length = math.hypot(dx, dz)
        if length < 0.05:
            return
        yaw = yaw_of(dx, dz)
        cx, cz = (ax + bx) / 2, (az + bz) / 2
        self.track.append(obj(name="sideWall", template="sideWall", pos=(cx, y + height / 2, cz), rot=(0, yaw, 0),
                              scale=(thickness, height, length + thickness * 0.5)))
        if studs and length > 3:
            n = int(length // 3)
            ux, uz = dx / length, dz / length
            step = length / n
            t = step * 0.5
            self.decor.append(obj(name="stud", template="stud", pos=(ax + ux * t, y + height + 0.03, az + uz * t),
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

    def side_walls(self, x, z0, z1, width, y=0.0):
        half = width / 2 + WALL_T / 2
        self.wall((x - half, z0), (x - half, z1), y=y)
        self.wall((x + half, z0), (x + half, z1), y=y)

    def walled(self, x, z0, z1, width, inner=True):
        self.ground(x, z0, z1, width, inner=inner)
        self.side_walls(x, z0, z1, width)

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

    def pillar(self, x, z, size=1.2, height=1.6):
        """A solid post the way goes round (not an obstacle that knocks balls off)."""
        self.track.append(obj(name="pillar", template="sideWall", pos=(x, height / 2, z), scale=(size, height, size)))

    def ramp(self, x, z0, length, width, rise, walls=True):
        """A slope from the ground at z0 up (or down, with a negative rise) by `rise` over `length`."""
        ang = math.degrees(math.atan2(rise, length))
        slope = math.hypot(length, rise) + 0.2
        # The box's top face runs through the slope's middle; its centre sits half a thickness below.
        mz, my = z0 + length / 2, rise / 2 if rise > 0 else -rise / 2
        base = 0.0 if rise > 0 else -rise
        top_mid_y = base + rise / 2
        nx_y, nx_z = math.cos(math.radians(ang)), -math.sin(math.radians(ang))
        cy, cz = top_mid_y - 0.5 * nx_y, mz - 0.5 * nx_z
        del my
        self.track.append(obj(name="ramp", template="ground", pos=(x, cy, cz), rot=(-ang, 0, 0), scale=(width, 1, slope)))
        self.extents.append((x - width / 2, x + width / 2, z0, z0 + length))
        if walls:
            half = width / 2 + WALL_T / 2
            for side in (-1, 1):
                self.track.append(obj(name="sideWall", template="sideWall",
                                      pos=(x + side * half, top_mid_y + WALL_H / 2, mz), rot=(-ang, 0, 0),
                                      scale=(WALL_T, WALL_H, slope)))

    def ramp_piece(self, x, z0, length, width, rise, down=False):
        """The game's own "ramp" template: from the ground at z0 up by `rise` over `length`
        (with `down`, from `rise` at z0 down to the ground at z0 + length)."""
        foot = z0 + length if down else z0
        self.track.append(obj(name=self.uid("Ramp"), template="ramp", pos=(x, 0, foot), rot=(0, 180, 0) if down else None,
                              comps=[{"type": "Ramp", "width": r(width), "length": r(length), "rise": r(rise)}]))
        self.extents.append((x - width / 2, x + width / 2, z0, z0 + length))

    def terrace_piece(self, x, z0, z1, width, height):
        """The game's "terrace" template: raised ground from z0 to z1, its top `height` up."""
        self.track.append(obj(name=self.uid("Terrace"), template="terrace", pos=(x, 0, z0),
                              comps=[{"type": "Terrace", "width": r(width), "length": r(z1 - z0), "height": r(height)}]))
        self.extents.append((x - width / 2, x + width / 2, z0, z1))

    def fork_piece(self, z0, length, width, island="water", long_left=True, detour=5.0, branch=3.5):
        """The game's "fork" template from z0: the way splits round `island` into a short way and
        a long way swinging `detour` out on one side. Returns (short way x, long way x)."""
        self.track.append(obj(name=self.uid("Fork"), template="fork", pos=(0, 0, z0),
                              comps=[{"type": "Fork", "length": r(length), "width": r(width), "detour": r(detour),
                                      "branchWidth": r(branch), "longWay": "left" if long_left else "right",
                                      "island": island}]))
        side = -1 if long_left else 1
        xmin = -width / 2 - (detour if long_left else 0)
        self.extents.append((xmin, xmin + width + detour, z0, z0 + length))
        edge = min(width / 2 - 3, -0.5)
        short_x = -side * (edge + width / 2) / 2
        long_x = side * ((width / 2 + detour) - branch / 2)
        return short_x, long_x

    def water(self, z0, z1, width=70):
        self.water_level = True

    def link(self, x, z0, z1, stone=True, y0=0.0, y1=0.0):
        """An off-mesh link across a gap from z0 to z1 (both ways)."""
        self.links.append(obj(name="link", pos=(x, 0, (z0 + z1) / 2),
                              comps=[{"type": "OffMeshLink", "start": vec(0, y0, -(z1 - z0) / 2 - 0.3),
                                      "end": vec(0, y1, (z1 - z0) / 2 + 0.3)}]))
        if stone:
            self.decor.append(obj(name="steppingStone", comps=[mesh("cylinder", "wood")],
                                  pos=(x, min(y0, y1) - 0.35, (z0 + z1) / 2), scale=(1.1, 0.25, 1.1)))

    def hop(self, z0, z1, xs=(-2.5, 2.5)):
        for x in xs:
            self.link(x, z0, z1)

    # --- collectables ---------------------------------------------------------------------
    def coin(self, x, z, y=0.0):
        self.coins.append(obj(template="coin", pos=(x, y + COIN_Y, z)))

    def coin_line(self, a, b, count, y=0.0):
        if count == 1:
            self.coin((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, y)
            return
        step = ((b[0] - a[0]) / (count - 1), (b[1] - a[1]) / (count - 1))
        self.coins.append(obj(template="coin", pos=(a[0], y + COIN_Y, a[1]),
                              repeat={"count": count, "step": vec(step[0], 0, step[1])}))

    def coin_row(self, x, z, yaw=0.0, y=0.0):
        self.coins.append(obj(template="coinRow", pos=(x, y, z), rot=(0, yaw, 0)))

    def coin_arc(self, x, z, left=False):
        if left:
            self.coins.append(obj(template="coinArc", pos=(x, 0, z + 9), rot=(0, 180, 0)))
        else:
            self.coins.append(obj(template="coinArc", pos=(x, 0, z)))

    def coin_ring(self, x, z, radius=2.5, count=8):
        for i in range(count):
            a = 2 * math.pi * i / count
            self.coin(x + radius * math.sin(a), z + radius * math.cos(a))

    def perfect(self, x, z, yaw=0.0):
        self.coins.append(obj(template="coinGroup", pos=(x, 0, z), rot=(0, yaw, 0)))

    def ball(self, x, z, y=0.0):
        self.balls.append(obj(template="ball", pos=(x, y, z)))

    # --- obstacles ------------------------------------------------------------------------
    def spikes(self, x, z, width=3.2, yaw=0.0, y=0.0):
        self.hazards.append(obj(template="obstacle.spikes", pos=(x, y, z), rot=(0, yaw, 0), scale=(width / 3.2, 1, 1)))

    def bar(self, x, z, width=3.2, yaw=0.0, y=0.0):
        self.hazards.append(obj(template="obstacle.bar", pos=(x, y, z), rot=(0, yaw, 0), scale=(width / 3.2, 1, 1)))

    def gate(self, colour, x, z, yaw=0.0):
        self.hazards.append(obj(template="gate." + colour, pos=(x, 0, z), rot=(0, yaw, 0)))

    def slalom(self, z0, count, spacing, width, strip=None, first_left=True, coins=True):
        strip = strip or width * 0.55
        for i in range(count):
            z = z0 + i * spacing
            left = (i % 2 == 0) == first_left
            sx = -(width / 2 - strip / 2) if left else (width / 2 - strip / 2)
            self.spikes(sx, z, width=strip)
            if coins:
                cx = (width / 2 - (width - strip) / 2) if left else -(width / 2 - (width - strip) / 2)
                self.coin_line((cx, z - 2.5), (cx, z + 2.5), 3)

    def chequer(self, z0, rows, spacing, width, pad=2.4):
        a = width / 2 - pad / 2 - 0.6
        for row in range(rows):
            z = z0 + row * spacing
            xs = (-a, 0, a) if row % 2 == 0 else (-a / 2, a / 2)
            for x in xs:
                self.spikes(x, z, width=pad)
            lanes = (-a / 2, a / 2) if row % 2 == 0 else (-a, 0, a)
            for x in lanes:
                self.coin(x, z)

    # --- enemies --------------------------------------------------------------------------
    def guard(self, x, z, patrol=None, method=None):
        """A guard; with `patrol` (points relative to (x, z)) he walks the loop."""
        gname = self.uid("Guard")
        comps = []
        if patrol:
            pname = self.uid("Patrol")
            self.enemies.append(obj(name=pname, template="waypoints", pos=(x, 0, z),
                                    comps=[{"type": "PathBuilder_KW", "points": [vec(px, 0, pz) for (px, pz) in patrol]}]))
            comps.append({"type": "AI_Brain", "waypointManager": "Enemies/" + pname})
            if method:
                crossing = {"type": "AI_Offmesh", "method": method}
                if method == "Curve":
                    crossing["curve"] = [[0, 0], [0.3, 1.2], [0.7, 1.2], [1, 0]]
                comps.append(crossing)
        else:
            # Standing guard: a patrol of one point keeps him where he is.
            pname = self.uid("Post")
            self.enemies.append(obj(name=pname, template="waypoints", pos=(x, 0, z),
                                    comps=[{"type": "PathBuilder_KW", "points": [[0, 0, 0]]}]))
            comps.append({"type": "AI_Brain", "waypointManager": "Enemies/" + pname})
        self.enemies.append(obj(name=gname, template="guard", pos=(x, 0, z), comps=comps))

    def shooter(self, x, z):
        self.needs_detector = True
        self.enemies.append(obj(name=self.uid("Shooter"), template="shooter", pos=(x, 0, z), rot=(0, 180, 0)))

    def boss(self, z, lerp=1.5, swing=35):
        self.needs_detector = True
        self.enemies.append(obj(name=self.uid("BossArena"), template="boss", pos=(0, 0, z),
                                comps=[{"type": "Boss", "lerpTime": lerp,
                                        "myAngles": [[0, 180 - swing, 0], [0, 180 + swing, 0]]}]))

    def grenade(self, x, z):
        self.enemies.append(obj(name=self.uid("Grenade"), template="grenade", pos=(x, 0, z)))

    def sweeper(self, x, z, distance=6.0, period=4.0):
        self.enemies.append(obj(name=self.uid("Sweeper"), template="sweeper", pos=(x, 0, z),
                                comps=[{"type": "SweepMotion", "axis": [1, 0, 0], "distance": distance, "period": period}]))

    def melee(self, x, z):
        self.enemies.append(obj(name=self.uid("Brute"), template="meleeEnemy", pos=(x, 0, z), rot=(0, 180, 0)))

    def barrier(self, z, width=10):
        self.enemies.append(obj(name=self.uid("Barrier"), template="barrier", pos=(0, 0, z), scale=(width / 10, 1, 1)))

    def pacing_crowd(self, x0, x1, z, count=1):
        """Crowd characters pacing between markers at x0 and x1 (beside the track)."""
        for i in range(count):
            self.enemies.append(obj(name=self.uid("Pacer"), template="crowd",
                                    pos=((x0 + x1) / 2 + (i - (count - 1) / 2) * 1.2, 0, z + i * 1.5)))
        # A pacer faces the father and walks to its own left (+x) first: the "left" marker is
        # the one on +x, where it turns back.
        for (mx, tag) in ((x1, "left"), (x0, "right")):
            self.enemies.append(obj(name=self.uid("Marker"), tag=tag, layer=IGNORE_RAYCAST, pos=(mx, 0, z + (count - 1) * 0.75),
                                    comps=[{"type": "BoxCollider", "size": [0.6, 2, max(2, count * 1.5 + 1)],
                                            "center": [0, 1, 0], "isTrigger": True}]))

    def dancers(self, positions):
        """Dancing crowd characters on podiums (decoration: nothing walks to them)."""
        for (x, z, yaw) in positions:
            self.decor.append(part("podium", "cylinder", "white", (x, -0.8, z), (2.0, 0.8, 2.0)))
            self.decor.append(obj(name=self.uid("Dancer"), template="crowd.dancing", pos=(x, 0, z), rot=(0, yaw, 0)))

    def crowd_at_finish(self, count=6):
        """Dancers on both sides of the reward area, facing the way in."""
        pos = []
        for i in range(count):
            side = -1 if i % 2 == 0 else 1
            pos.append((side * (14.5 + (i // 2 % 2) * 1.5), self.end + 2 + (i // 2) * 5.0, 180 + side * 60))
        self.dancers(pos)

    def spinner(self, x, z, y=1.6):
        """A floating gem that spins and bobs: decoration that moves."""
        self.decor.append(obj(name=self.uid("Gem"), pos=(x, y, z), rot=(0, 0, 0),
                              comps=[mesh("icosphere", "#FFE066", emission="#806010"), {"type": "PowerupHover"}],
                              scale=(0.7, 0.9, 0.7)))

    def balloon(self, x, z, y=4.0):
        """A balloon drifting round a circle beside the track (the level's circle path)."""
        colour = ["#FF6B8B", "#8F7BFF", "#FFD23F", "#FF8A3D", "#5AC8FA", "#7ED957"][self.theme % 6]
        self.decor.append(obj(name="BalloonPath", template="path.circlePath", pos=(x, y, z)))
        self.decor.append(obj(name="Balloon", pos=(x, y, z), children=[
            part("envelope", "sphere", colour, (0, 0.6, 0), (1.4, 1.7, 1.4), emission="#202020"),
            part("basket", "box", "wood", (0, -0.6, 0), (0.5, 0.4, 0.5)),
            part("rope", "cylinder", "white", (0, -0.15, 0), (0.05, 0.4, 0.05))],
            comps=[{"type": "pathCustomTween", "usePathTween": True, "currentPathType": "circlePath"}]))

    # --- the theme ------------------------------------------------------------------------
    def _props(self):
        if not self.extents:
            return
        zmin = min(e[2] for e in self.extents)
        zmax = self.end
        z = zmin + 4
        side_props = []
        while z < zmax:
            xs = [e for e in self.extents if e[2] - 2 <= z <= e[3] + 2]
            if xs:
                left = min(e[0] for e in xs)
                right = max(e[1] for e in xs)
                for side, edge in ((-1, left), (1, right)):
                    if self.rng.random() < 0.8:
                        px = edge + side * (2.6 + self.rng.random() * 3.0)
                        kind = prop_kind(self.theme, self.rng)
                        # Crystals turn slowly on the spot: the cave seems alive.
                        spin = [{"type": "ObjRotateContinue", "y": True, "rotatingSpeed": 900}] \
                            if THEMES[self.theme]["name"] == "cave" else None
                        side_props.append(obj(name="prop", pos=(px, BACKDROP_Y + 0.1, z + self.rng.uniform(-2, 2)),
                                              rot=(0, self.rng.randint(0, 359), 0), comps=spin,
                                              children=prop(self.theme, kind, self.rng)))
            z += 9 + self.rng.random() * 4
        self.decor.append(obj(name="Props", children=side_props))

    def _backdrop(self):
        t = THEMES[self.theme]
        colour = t["water"] if self.water_level else t["backdrop"]
        xs = [e[0] for e in self.extents] + [e[1] for e in self.extents] + [-13, 13]
        x0, x1 = min(xs) - 30, max(xs) + 30
        z0, z1 = -30, self.end + 50
        name = "water" if self.water_level else "backdrop"
        return obj(name=name, comps=[mesh("box", colour, shadows=False)],
                   pos=((x0 + x1) / 2, BACKDROP_Y, (z0 + z1) / 2), scale=(x1 - x0, 0.2, z1 - z0))

    # --- output ---------------------------------------------------------------------------
    def build(self, progress=4):
        end = self.end
        if self.needs_detector:
            self.enemies.insert(0, obj(name="Detector", template="detector"))
        self._props()
        if self.index % 3 == 1 and self.extents:
            right = max(e[1] for e in self.extents)
            self.balloon(right + 7, self.end * 0.45)
        children = []
        children.append(obj(name="Track", children=self.track))
        if self.links:
            children.append(obj(name="Links", children=self.links))
        self.decor.insert(0, self._backdrop())
        children.append(obj(name="Decor", children=self.decor))
        children.append(obj(name="Coins", children=self.coins))
        children.append(obj(name="Balls", children=self.balls))
        children.append(obj(name="Hazards", children=self.hazards))
        children.append(obj(name="Enemies", children=self.enemies))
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
        records = [theme_record(self.level_number)]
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
