#!/usr/bin/env python3
"""Proposes the game's level templates: assets/levels/low_*.json and medium_*.json.

    tools/level_generator/gen_levels.py [OUT_DIR] [--only low_05,medium_12] [--without guard,boss]

A scratch tool: the JSON files are the source of truth once written and reviewed (designers
edit them by hand afterwards; rerunning this overwrites those edits, so write only the files
you mean to replace with --only). It saves typing the geometry: mitred walls, bridges, links,
ramps, and the colour theme's backdrop and props (level_kit.py). Every level is checked against
the level format's fields (level_schema.py) before it is written: an unknown field or a value
out of its range stops the run.

Each level is a list of set pieces laid end to end down +z, every piece starting and ending on
the centre line. The first band teaches one thing at a time; the second mixes them with
difficulty `d` rising from 0.3 to 1, with an easier level every fifth.
`--without KIND` leaves out a kind of enemy (guard, shooter, boss, sweeper, melee, crowd,
grenade) and puts an obstacle of the same place in its stead.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_kit import LOW, MEDIUM, Level, to_json, yaw_of, WALL_T  # noqa: E402
from level_schema import SchemaError, check_level  # noqa: E402

WITHOUT = set()
# The kinds of enemy --without can leave out.
ENEMY_KINDS = ("guard", "shooter", "boss", "sweeper", "melee", "crowd", "grenade")
# Whether the level being made had an enemy left out (its title would then promise too much).
STOOD_IN = [False]
# Guards who hop between islands so far, in the order the levels are made: each takes the next
# of the four ways of crossing.
HOPPERS = [0]


def ready(kind):
    if kind in WITHOUT:
        STOOD_IN[0] = True
        return False
    return True


# What each set piece shows, for the level's description: (with its enemies, without them).
SAYS = {
    "o_plaza": ("a wide plaza to start on", None), "o_alley": ("a narrow alley that opens out", None),
    "o_island": ("a start on an island with a bridge off it", None),
    "o_diagonal": ("a start that swings off at an angle and back", None), "o_ring": ("a yard of posts to start in", None),
    "o_fan": ("coins fanned out ahead", None), "p_straight": ("a straight to breathe on", None),
    "p_bar": ("bars half across", None), "p_slalom": ("a spike slalom", None), "p_zigzag": ("a walled zigzag", None),
    "p_red_gate": ("a red gate to wait for", None), "p_colour_gates": ("walls of coloured gates", None),
    "p_islands": ("islands to hop across", None), "p_bridge": ("a narrow bridge over the water", None),
    "p_ramp": ("a ramp up to a terrace and down", None), "p_chequer": ("a chequer of spike pads", None),
    "p_fork": ("two lanes round a middle wall", None),
    "p_raised_run": ("a raised run up a ramp, a guard on top", "a raised run up a ramp"),
    "p_split": ("a fork round a pond, trouble on the short way", "a fork round a pond"),
    "p_arena": ("a yard where guards patrol round posts", "a yard of posts and spike pads"),
    "p_guard_line": ("guards pacing across the way", "bars across the way"),
    "p_shooters": ("gunmen at the end of a straight", "a straight with spikes"),
    "p_sweeper": ("a sweeping wall", "spikes on one side"), "p_brute": ("a brute to walk round", "spikes to walk round"),
    "p_crowd": ("people pacing across the track", "a straight of coins"),
    "p_boss": ("the boss behind his wall", "a last red gate"), "p_run": (None, None),
}


def describe(title, pieces):
    parts = []
    for piece in pieces:
        fn = piece[0] if isinstance(piece, tuple) else piece
        said, instead = SAYS[fn.__name__]
        text = instead if (STOOD_IN[0] and instead) else said
        if text and text not in parts:
            parts.append(text)
    body = ", ".join(parts)
    body = body[0].upper() + body[1:] + "."
    return body if STOOD_IN[0] else title + " " + body


# ------------------------------------------------------------------------------------------
# Set pieces: piece(L, z, w, d) lays itself from z and returns (z_end, width_at_start,
# width_at_end, walled). Widths are the walkable width at the joints.


def joint(L, z, w0, w1):
    """Wall stubs where a walled piece meets a walled piece of another width."""
    if abs(w0 - w1) < 0.05:
        return
    a, b = sorted((w0 / 2 + WALL_T / 2, w1 / 2 + WALL_T / 2))
    L.wall((-b, z), (-a, z), studs=False)
    L.wall((a, z), (b, z), studs=False)


# --- openings -----------------------------------------------------------------------------

def o_plaza(L, z, w, d):
    """A wide square to start on, coins in a ring round the father."""
    L.walled(0, -6, 8, 18)
    L.coin_ring(0, 1, radius=3.2, count=10)
    L.ball(0, 4)
    L.ball(-5, 6)
    L.spinner(6, 5)
    L.spinner(-6, -2)
    return 8, 18, 18, True


def o_alley(L, z, w, d):
    """A narrow alley that opens out."""
    L.walled(0, -6, 10, 6, inner=False)
    L.ball(0, 3)
    L.coin_line((0, 5), (0, 9), 3)
    L.ball(1, 8)
    return 10, 6, 6, True


def o_island(L, z, w, d):
    """A small island and a bridge off it."""
    L.ground(0, -6, 6, 12)
    L.ground(0, 5.8, 14.2, 3.6, inner=False, name="bridge")
    L.ball(0, 3)
    L.coin_row(0, 7)
    L.ball(0, 13)
    L.water(0, 0)
    return 14, 3.6, 3.6, False


def o_diagonal(L, z, w, d):
    """The way leaves at an angle and swings back."""
    L.corridor([(0, -6), (0, 3), (5, 13), (0, 22)], w)
    L.ball(0, 2)
    L.coin_line((1, 5), (4.2, 11.5), 4)
    L.ball(4.2, 13)
    L.coin_line((4, 15), (1, 20), 3)
    return 22, w, w, True


def o_ring(L, z, w, d):
    """A walled yard with four posts round the start."""
    L.walled(0, -6, 12, 14)
    for x in (-4.5, 4.5):
        for pz in (-2.5, 6.5):
            L.pillar(x, pz)
    L.ball(0, 3.5)
    L.ball(-2, 8)
    L.coin_line((-2.5, 1), (2.5, 1), 4)
    L.coin_line((-2.5, 10), (2.5, 10), 4)
    return 12, 14, 14, True


def o_fan(L, z, w, d):
    """A straight start with coins fanned out ahead."""
    L.walled(0, -6, 12, w)
    L.ball(0, 3)
    for x in (-3, 0, 3):
        L.coin_line((x * 0.3, 5), (x, 11), 3)
    L.ball(-2, 10)
    return 12, w, w, True


OPENINGS = [o_plaza, o_alley, o_island, o_diagonal, o_ring, o_fan]


# --- middles --------------------------------------------------------------------------------

def p_straight(L, z, w, d, length=20):
    """Room to breathe: coins and a ball."""
    L.walled(0, z, z + length, w)
    L.coin_arc(0.5 - w * 0.1, z + 3)
    L.ball(0, z + length - 5)
    return z + length, w, w, True


def p_bar(L, z, w, d):
    """Bars half across, left then right."""
    n = 1 + int(round(2 * d))
    length = 8 + 10 * n
    L.walled(0, z, z + length, w)
    for i in range(n):
        bz = z + 8 + i * 10
        left = i % 2 == 0
        bw = w * (0.5 + 0.15 * d)
        L.bar((-1 if left else 1) * (w / 2 - bw / 2), bz, width=bw)
        cx = (1 if left else -1) * (w / 2 - (w - bw) / 2)
        L.coin_line((cx, bz - 3), (cx, bz + 3), 4)
    L.ball(0, z + length - 2)
    return z + length, w, w, True


def p_slalom(L, z, w, d):
    n = 3 + int(round(2 * d))
    length = 12 * n + 2
    L.walled(0, z, z + length, w)
    L.slalom(z + 7, n, 12, w, strip=w * (0.5 + 0.12 * d))
    L.ball(0, z + 12 * (n // 2) + 13)
    return z + length, w, w, True


def p_zigzag(L, z, w, d):
    a = 4 + 2 * d
    pts = [(0, z), (0, z + 5), (a, z + 19), (-a, z + 35), (0, z + 47), (0, z + 50)]
    L.corridor(pts, w)
    L.coin_line((0.6, z + 7), (a - 0.6, z + 17), 5)
    L.ball(a, z + 20)
    L.coin_line((a - 1, z + 23), (-a + 1, z + 32), 5)
    if d > 0.3:
        L.bar(a * 0.45 + 1.0, z + 27, width=w * 0.45, yaw=yaw_of(-2 * a, 16))
    if d > 0.6:
        L.spikes(-a * 0.5 + 0.6, z + 41, width=w * 0.45, yaw=yaw_of(a, 12))
    L.coin_line((-a + 0.8, z + 37), (-0.6, z + 45), 4)
    return z + 50, w, w, True


def p_red_gate(L, z, w, d):
    length = 24 if d <= 0.5 else 34
    L.walled(0, z, z + length, w)
    L.coin_line((0, z + 3), (0, z + 7), 3)
    L.cross_wall(z + 10, -w / 2, w / 2, [(0, 3.2)], ["gate.red"])
    if d > 0.5:
        x = 2.2 if w >= 9 else 1.5
        L.cross_wall(z + 20, -w / 2, w / 2, [(x, 3.2)], ["gate.red"])
        L.coin_line((x, z + 23), (x, z + 28), 3)
    L.coin_row(-w / 4, z + 12)
    L.ball(w / 4, z + 15)
    return z + length, w, w, True


def p_colour_gates(L, z, w, d):
    """Walls of coloured gates: the red ones open and close; green and blue ones open only from
    a keyboard, so they stand in the side gaps, off the way, with a red gate or an open gap in
    the middle."""
    W = 14
    L.walled(0, z, z + 32, W)
    L.cross_wall(z + 10, -7, 7, [(-4.5, 3.2), (0, 3.2), (4.5, 3.2)],
                 ["gate.green" if d < 0.6 else "gate.red", None, "gate.red"])
    L.coin_line((-4.5, z + 3), (-4.5, z + 8), 3)
    L.coin_line((0, z + 13), (0, z + 19), 4)
    L.ball(-3, z + 15)
    L.cross_wall(z + 24, -7, 7, [(-4.5, 3.2), (0, 3.2), (4.5, 3.2)], ["gate.blue", "gate.red", "gate.green"])
    L.coin_line((0, z + 26), (0, z + 30), 3)
    return z + 32, W, W, True


def p_islands(L, z, w, d):
    n = 2 + int(round(2 * d))
    gap = 2.5
    xs = [0] + [(-3 if i % 2 == 0 else 3) for i in range(n - 1)] + [0]
    length = 10
    cz = z
    L.water(0, 0)
    for i, x in enumerate(xs):
        L.ground(x, cz, cz + length, 10)
        if i < len(xs) - 1:
            nx = xs[i + 1]
            mid = (x + nx) / 2
            L.hop(cz + length, cz + length + gap, xs=(mid - 1.8, mid + 1.8))
        if 0 < i < len(xs) - 1:
            # Coins down the inner side, well clear of where the spikes may lie.
            inner = x + (1.2 if x <= 0 else -1.2)
            L.coin_line((inner, cz + 2), (inner, cz + 8), 4)
            # Spikes on the island's outer side, clear of the way from hop to hop.
            if (d > 0.4 and i % 2 == 0) or i == 1:
                L.spikes(x + (-2.5 if x <= 0 else 2.5), cz + 5, width=4)
        if i == 1:
            L.ball(x + (1.5 if x <= 0 else -1.5), cz + 7)
        # A guard who hops to and fro between the second and third islands, each level of the
        # set crossing by another of the four ways.
        if i == 2 and d > 0.25 and len(xs) > 3 and ready("guard"):
            px, pz = xs[1], cz - gap - length
            hop_x = (px + x) / 2 + 1.8
            method = ["Parabola", "Teleport", "NormalSpeed", "Curve"][HOPPERS[0] % 4]
            HOPPERS[0] += 1
            L.guard(hop_x, cz + 3, patrol=[(0, 0), (0, -(length + gap) + 0.5)], method=method)
            del pz
        cz += length + gap
    return cz - gap, 10, 10, False


def p_bridge(L, z, w, d):
    bw = 3.6 - 0.8 * d
    side = 3 if (L.index % 2 == 0) else -3
    L.water(0, 0)
    L.ground(0, z, z + 8, 12)
    L.ground(side, z + 7.8, z + 26.2, bw, inner=False, name="bridge")
    L.ground(0, z + 26, z + 34, 12)
    L.coin_line((side, z + 9), (side, z + 25), 8)
    if d > 0.5:
        L.bar(side - bw / 4, z + 17, width=bw / 2)
    L.ball(-side, z + 4)
    L.ball(0, z + 30)
    return z + 34, 12, 12, False


def p_ramp(L, z, w, d):
    """Up a ramp onto a terrace and down the far side."""
    h = 1.2
    L.ground(0, z, z + 2, w)
    L.ramp(0, z + 2, 7, w, h)
    L.ground(0, z + 9, z + 23, w, y=h)
    L.side_walls(0, z + 9, z + 23, w, y=h)
    L.ramp(0, z + 23, 7, w, -h)
    L.ground(0, z + 30, z + 32, w)
    L.side_walls(0, z, z + 2, w)
    L.side_walls(0, z + 30, z + 32, w)
    L.coin_line((0, z + 3), (0, z + 8), 3, y=h * 0.5)
    L.coin_line((-w / 4, z + 11), (-w / 4, z + 21), 5, y=h)
    L.ball(w / 4, z + 14, y=h)
    if d > 0.5:
        L.bar(w / 4, z + 19, width=w / 2, y=h)
    L.spinner(0, z + 16, y=h + 2.2)
    return z + 32, w, w, True


def p_raised_run(L, z, w, d):
    """Up the game's ramp onto a terrace (a guard on top when enemies are in) and down."""
    h = 1.2
    length = 12
    L.ramp_piece(0, z, 5, min(5, w - 1), h)
    L.terrace_piece(0, z + 5, z + 5 + length, w, h)
    L.ramp_piece(0, z + 5 + length, 5, min(5, w - 1), h, down=True)
    L.ground(0, z + 10 + length, z + 12 + length, w)
    L.coin_line((-w / 4, z + 6.5), (-w / 4, z + 3 + length), 4, y=h)
    L.ball(w / 4, z + 7, y=h)
    if d > 0.3 and ready("guard"):
        L.guard(0, z + 5 + length / 2, patrol=[(-w / 2 + 1.5, 0), (w / 2 - 1.5, 0)])
        L.enemies[-1]["position"][1] = h
        L.enemies[-2]["position"][1] = h
    return z + 12 + length, w, w, False


def p_split(L, z, w, d):
    """The game's fork round a pond: spikes (or a gunman, later) on the short way, a ball on the long way."""
    length = 24
    short_x, long_x = L.fork_piece(z, length, w, long_left=L.index % 2 == 0)
    L.coin_line((short_x, z + 4), (short_x, z + 10), 4)
    if d > 0.6 and ready("shooter"):
        L.shooter(short_x, z + 15)
    else:
        L.spikes(short_x, z + 14, width=4.6)
    L.ball(long_x, z + 12)
    L.ground(0, z + length, z + length + 2, w)
    return z + length + 2, w, w, False


def p_chequer(L, z, w, d):
    W = 16  # the lanes between the pads must fit the stack with room to spare
    rows = 3 + int(round(3 * d))
    length = rows * 8 + 6
    L.walled(0, z, z + length, W)
    L.chequer(z + 6, rows, 8, W)
    L.ball(0, z + 6 + 8 * (rows // 2) + 4)
    return z + length, W, W, True


def p_fork(L, z, w, d):
    """Two lanes round a long middle wall: spikes in one, coins in the other."""
    W = 14
    L.walled(0, z, z + 30, W)
    L.wall((0, z + 5), (0, z + 25), height=1.2)
    spiky = -1 if L.index % 2 == 0 else 1
    L.spikes(spiky * 3.5, z + 15, width=5)
    if d > 0.6:
        L.bar(-spiky * 4.5, z + 20, width=3.5)
    L.coin_line((-spiky * 3.5, z + 7), (-spiky * 3.5, z + 23), 7)
    L.ball(spiky * 3.5, z + 8)
    return z + 30, W, W, True


def p_arena(L, z, w, d, guards=None):
    """A wide yard with posts; guards patrol round them."""
    W = 18
    length = 28
    L.walled(0, z, z + length, W)
    for x in (-4.5, 4.5):
        L.pillar(x, z + 10, size=1.6)
        L.pillar(x, z + 19, size=1.6)
    n = guards if guards is not None else 1 + int(round(d))
    spots = [(-4.5, z + 14.5), (4.5, z + 14.5), (0, z + 22)]
    for i in range(n):
        x, gz = spots[i]
        if ready("guard"):
            L.guard(x, gz, patrol=[(-2.5, -3), (2.5, -3), (2.5, 3), (-2.5, 3)])
        else:
            L.spikes(x, gz, width=2.8)
    L.coin_ring(0, z + 14.5, radius=2.5, count=8)
    L.ball(-6, z + 5)
    L.ball(6, z + 24)
    return z + length, W, W, True


def p_guard_line(L, z, w, d):
    """Guards pacing across the way, one after another."""
    n = 1 + int(round(1.4 * d))
    length = 10 + 14 * n
    L.walled(0, z, z + length, w)
    span = w / 2 - 1.2
    for i in range(n):
        gz = z + 10 + 14 * i
        if ready("guard"):
            L.guard(-span if i % 2 == 0 else span, gz, patrol=[(0, 0), (2 * span if i % 2 == 0 else -2 * span, 0)])
        else:
            L.bar((-1 if i % 2 == 0 else 1) * w / 4, gz, width=w / 2)
        L.coin_line((0, gz - 4), (0, gz - 1), 2)
    L.ball(0, z + 4)
    return z + length, w, w, True


def p_shooters(L, z, w, d):
    """Gunmen at the far end of a straight; a grenade among them for d > 0.4."""
    W = max(w, 12)
    length = 34
    L.walled(0, z, z + length, W)
    n = 1 + int(round(2 * d))
    if ready("shooter"):
        spots = [(0, z + 28), (-W / 2 + 1.5, z + 25), (W / 2 - 1.5, z + 25)]
        for i in range(n):
            L.shooter(*spots[i])
        if d > 0.4 and ready("grenade"):
            L.grenade(W / 4, z + 20)
    else:
        L.spikes(0, z + 22, width=4)
    L.coin_line((-W / 4, z + 4), (-W / 4, z + 14), 5)
    L.ball(W / 4, z + 6)
    L.coin_line((-W / 4, z + 29), (-W / 4, z + 33), 3)
    return z + length, W, W, True


def p_sweeper(L, z, w, d):
    """A wall sweeping side to side across the middle, a lane clear of it along each side."""
    W = max(w, 11)
    length = 26
    L.walled(0, z, z + length, W)
    if ready("sweeper"):
        L.sweeper(0, z + 13, distance=W - 5, period=5.5 - 1.0 * d)
    else:
        L.spikes(-W / 4, z + 13, width=W / 2)
    L.coin_line((0, z + 3), (0, z + 9), 4)
    L.ball(W / 4, z + 5)
    L.coin_line((0, z + 17), (0, z + 23), 4)
    return z + length, W, W, True


def p_brute(L, z, w, d):
    """A brute stands in the way: go round him. The barrier behind him stops gunmen."""
    W = max(w, 11)
    length = 26
    L.walled(0, z, z + length, W)
    side = -1 if L.index % 2 == 0 else 1
    if ready("melee"):
        L.melee(side * 2.0, z + 13)
        L.barrier(z + 22, width=W)
    else:
        L.spikes(side * 2.0, z + 13, width=4)
    L.coin_line((-side * 3.2, z + 9), (-side * 3.2, z + 17), 5)
    L.ball(0, z + 4)
    return z + length, W, W, True


def p_crowd(L, z, w, d):
    """People pace across the way; walk between them."""
    W = max(w, 12)
    length = 24
    L.walled(0, z, z + length, W)
    if ready("crowd"):
        L.pacing_crowd(-W / 2 + 0.8, W / 2 - 0.8, z + 9, count=2)
        L.pacing_crowd(-W / 2 + 0.8, W / 2 - 0.8, z + 17, count=1)
    L.coin_line((0, z + 3), (0, z + 21), 7)
    L.ball(-W / 4, z + 13)
    return z + length, W, W, True


def p_boss(L, z, w, d):
    """The boss holds the last stretch behind his wall; fire until he falls."""
    W = 9
    length = 36
    L.walled(0, z, z + length, W)
    L.coin_line((0, z + 3), (0, z + 10), 4)
    L.ball(-2, z + 6)
    L.ball(2, z + 8)
    if ready("boss"):
        L.boss(z + 24, lerp=1.2 + d, swing=25 + 15 * d)
        if d > 0.6 and ready("shooter"):
            L.shooter(-3, z + 20)
    else:
        L.cross_wall(z + 24, -W / 2, W / 2, [(0, 3.2)], ["gate.red"])
    L.coin_line((-2, z + 13), (-2, z + 19), 4)
    L.coin_line((2, z + 13), (2, z + 19), 4)
    return z + length, W, W, True


def p_run(L, z, w, d):
    """The run-up to the reward area: the perfect-coin group down the middle."""
    L.walled(0, z, z + 10, w)
    L.perfect(0, z + 1.5)
    return z + 10, w, w, True


def compose(L, pieces, w, d):
    z = -6
    prev = None
    for i, piece in enumerate(list(pieces) + [p_run]):
        if isinstance(piece, tuple):
            fn, kw = piece[0], piece[1]
        else:
            fn, kw = piece, {}
        z_end, w0, w1, walled = fn(L, z, w, d, **kw)
        if prev and prev[1] and walled:
            joint(L, z, prev[0], w0)
        prev = (w1, walled)
        z = z_end
    return z


def make(band, index, description, pieces, width, d, kids=3, finish_crowd=False, progress=4):
    # First pass to learn the length; the pieces are deterministic.
    STOOD_IN[0] = False
    probe = Level(band, index, description, end=0)
    hoppers = HOPPERS[0]
    end = compose(probe, pieces, width, d)
    HOPPERS[0] = hoppers
    L = Level(band, index, description, end=end, kids=kids)
    compose(L, pieces, width, d)
    if finish_crowd and ready("crowd"):
        L.crowd_at_finish()
    L.description = describe(description, pieces)
    return L.build(progress=progress)


# ------------------------------------------------------------------------------------------
# The first band: one new thing at a time.

LOW_LEVELS = [
    ("Tap to walk: a wide plaza and a short straight; coins to tap toward and balls to pick up on the way.",
     [o_plaza, (p_straight, {"length": 24})], 12, 0.0, 2),
    ("Avoid a bar: the father's balls knock off on bars; go round the one half across the track.",
     [o_fan, (p_bar, {}), (p_straight, {"length": 10})], 12, 0.0, 3),
    ("Kick a guard: tap him and the father runs over and kicks him out of the way.",
     [o_alley, (p_straight, {"length": 8}), (p_guard_line, {}), (p_straight, {"length": 10})], 12, 0.0, 3),
    ("A red gate: it opens and shuts every second; wait for it.",
     [o_diagonal, (p_red_gate, {}), (p_straight, {"length": 10})], 11, 0.3, 3),
    ("Islands: hop across the gaps; the stepping stones show where.",
     [o_island, (p_islands, {}), (p_straight, {"length": 8})], 11, 0.2, 2),
    ("A yard of guards: two patrol round the posts; kick them or slip past.",
     [o_ring, (p_arena, {"guards": 2}), (p_bar, {})], 12, 0.3, 3),
    ("Up and over: a ramp to a terrace with coins, and down again.",
     [o_fan, (p_ramp, {}), (p_slalom, {})], 12, 0.2, 3),
    ("Zigzag: the way bends between walls, bars on the legs, a red gate at the end.",
     [o_alley, (p_zigzag, {}), (p_red_gate, {})], 9, 0.4, 3),
    ("A breather: two lanes round a middle wall, spikes in one and coins in the other.",
     [o_plaza, (p_fork, {}), (p_straight, {"length": 12})], 12, 0.2, 4),
    ("A gunman: he shoots when the father comes near; hold the fire button to shoot back.",
     [o_fan, (p_bar, {}), (p_shooters, {}), (p_straight, {"length": 8})], 12, 0.0, 3),
    ("Bridges: narrow bridges off to one side over the water, guards waiting at the far end.",
     [o_island, (p_bridge, {}), (p_guard_line, {}), (p_bridge, {})], 11, 0.4, 3),
    ("The sweeper: a wall sweeps side to side across the track; go by when it has passed.",
     [o_ring, (p_sweeper, {}), (p_slalom, {})], 11, 0.3, 3),
    ("A grenade: walk into it and the blast takes the gunmen round it with it.",
     [o_diagonal, (p_shooters, {}), (p_bar, {})], 11, 0.6, 3),
    ("A breather: islands and coins, nothing that shoots.",
     [o_island, (p_islands, {}), (p_straight, {"length": 10})], 11, 0.1, 2),
    ("The brute: he stands in the way and one touch ends the attempt; walk round him.",
     [o_alley, (p_brute, {}), (p_red_gate, {})], 10, 0.5, 3),
    ("Crowds: people pace across the track and dance at the finish.",
     [o_plaza, (p_crowd, {}), (p_colour_gates, {})], 12, 0.5, 4, True),
    ("Gunmen and a zigzag: shoot your way through, then thread the bends.",
     [o_fan, (p_shooters, {}), (p_zigzag, {})], 10, 0.7, 3),
    ("Gauntlet: a slalom, a red gate, islands, a bridge and guards before the finish.",
     [o_ring, (p_slalom, {}), (p_red_gate, {}), (p_islands, {}), (p_guard_line, {})], 10, 0.6, 4),
    ("A breather: a spike chequer on a wide field, coins in the lanes.",
     [o_plaza, (p_chequer, {}), (p_straight, {"length": 10})], 12, 0.3, 3),
    ("The boss: he fires fast from behind his wall; keep firing until his life bar empties.",
     [o_alley, (p_guard_line, {}), (p_boss, {})], 10, 0.5, 4, True),
]

# ------------------------------------------------------------------------------------------
# The second band: the hazards mixed, narrower and longer as it goes, an easier level every fifth.

M = [p_slalom, p_zigzag, p_red_gate, p_colour_gates, p_islands, p_bridge, p_ramp, p_chequer, p_fork,
     p_arena, p_guard_line, p_shooters, p_sweeper, p_brute, p_crowd, p_bar]

MEDIUM_LEVELS = [
    ("Switchback: a zigzag, guards across the way and a red gate.", [o_diagonal, p_zigzag, p_guard_line, p_red_gate]),
    ("Archipelago: islands, a bridge and a gunman on the last shore.", [o_island, p_islands, p_bridge, p_shooters]),
    ("Terraces: up and down two ramps, a slalom between.", [o_fan, p_ramp, p_slalom, p_ramp]),
    ("Guard yard: posts and patrols, then the sweeper.", [o_ring, p_arena, p_sweeper, p_bar]),
    ("A breather: a fork and coins.", [o_plaza, p_fork, p_straight]),
    ("Red corridor: two gate walls and bars between.", [o_alley, p_red_gate, p_bar, p_red_gate, p_guard_line]),
    ("Gunmen's gallery: two straights of shooters, a grenade in each.", [o_fan, p_shooters, p_bar, p_shooters]),
    ("Crowd crossing: people pace across, a brute waits beyond.", [o_plaza, p_crowd, p_brute, p_zigzag]),
    ("Bridges and sweepers.", [o_island, p_bridge, p_sweeper, p_bridge]),
    ("A breather: a chequer of spikes.", [o_ring, p_chequer, p_straight]),
    ("Colour walls: green and blue stay shut; take the red gate or the open gap.", [o_alley, p_colour_gates, p_guard_line, p_colour_gates]),
    ("The boss's hall: guards first, then the boss.", [o_diagonal, p_arena, p_boss]),
    ("Stepping stones and guards.", [o_island, p_islands, p_guard_line, p_islands]),
    ("High road: a ramp, gunmen on the terrace's far side, a slalom.", [o_fan, p_ramp, p_shooters, p_slalom]),
    ("A breather: a wide yard and coins.", [o_plaza, p_straight, p_fork]),
    ("Sweeper alley: two sweepers and a zigzag.", [o_alley, p_sweeper, p_zigzag, p_sweeper]),
    ("Brutes and bridges.", [o_island, p_bridge, p_brute, p_bridge, p_bar]),
    ("Crowd at the gates: pacing people and red gates.", [o_ring, p_crowd, p_red_gate, p_crowd]),
    ("The long chequer: spikes, guards and a gunman.", [o_fan, p_chequer, p_guard_line, p_shooters]),
    ("A breather: islands.", [o_island, p_islands, p_straight]),
    ("Boss of the bridges.", [o_island, p_bridge, p_islands, p_boss]),
    ("Gate garden: colour walls, a ramp, a sweeper.", [o_plaza, p_colour_gates, p_ramp, p_sweeper]),
    ("Zigzag patrols: two zigzags with guards between.", [o_diagonal, p_zigzag, p_guard_line, p_zigzag]),
    ("Gunmen and brutes.", [o_alley, p_shooters, p_brute, p_shooters]),
    ("A breather: a fork and a ramp.", [o_fan, p_fork, p_ramp]),
    ("Yards: two guard yards and a sweeper.", [o_ring, p_arena, p_sweeper, (p_arena, {"guards": 1})]),
    ("Islands under fire: islands, a gunman, a bridge.", [o_island, p_islands, p_shooters, p_bridge, p_guard_line]),
    ("Everything once: slalom, gates, ramp, crowd.", [o_plaza, p_slalom, p_red_gate, p_ramp, p_crowd, p_bar]),
    ("The gauntlet: zigzag, guards, sweeper, brute.", [o_diagonal, p_zigzag, p_arena, p_sweeper, p_brute]),
    ("The last boss: gunmen, guards and the boss.", [o_alley, p_shooters, p_guard_line, p_bar, p_boss]),
]


def medium_params(p):
    """Difficulty and width of the p-th level of the second band: rising, every fifth easier."""
    d = 0.3 + 0.7 * p / (len(MEDIUM_LEVELS) - 1)
    if p % 5 == 4:
        d = max(0.2, d - 0.4)
    width = 10 - 2 * d
    return round(d, 2), round(width, 1)


def parse_args(argv):
    import argparse
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(
        prog="gen_levels.py",
        description="Proposes the level files low_NN.json and medium_NN.json. Rerunning overwrites the files "
                    "it writes, hand edits included: write only the files you mean to replace with --only.")
    parser.add_argument("out", nargs="?", metavar="OUT_DIR", default=os.path.normpath(os.path.join(here, "../../assets/levels")),
                        help="folder to write the level files into (default: assets/levels)")
    parser.add_argument("--only", metavar="NAMES", help="comma-separated level names to write, e.g. low_05,medium_12")
    parser.add_argument("--without", metavar="KINDS", default="",
                        help="comma-separated enemy kinds to leave out (" + ", ".join(ENEMY_KINDS) + "); "
                             "an obstacle of the same place stands in")
    args = parser.parse_args(argv)
    if args.out.startswith("-"):
        parser.error("OUT_DIR may not start with '-': " + args.out)
    only = set(n for n in args.only.split(",") if n) if args.only is not None else None
    without = set(k for k in args.without.split(",") if k)
    unknown = sorted(without - set(ENEMY_KINDS))
    if unknown:
        parser.error("--without: unknown kind " + ", ".join(unknown) + " (the kinds: " + ", ".join(ENEMY_KINDS) + ")")
    return args.out, only, without


def main():
    out, only, without = parse_args(sys.argv[1:])
    WITHOUT.update(without)
    os.makedirs(out, exist_ok=True)
    levels = []
    for k, spec in enumerate(LOW_LEVELS):
        desc, pieces, width, d, kids = spec[:5]
        crowd = len(spec) > 5 and spec[5]
        levels.append(("low", k, lambda desc=desc, pieces=pieces, width=width, d=d, kids=kids, crowd=crowd, k=k:
                       make("low", k, desc, pieces, width, d, kids=kids, finish_crowd=crowd)))
    # MEDIUM_LEVELS is in the order they are played: level LOW + 1 + p plays medium template
    # (LOW + p) mod MEDIUM, so the first of the second band is medium_21.json.
    for p, (desc, pieces) in enumerate(MEDIUM_LEVELS):
        k = (LOW + p) % MEDIUM
        # The name of the level; the pieces tell the rest.
        desc = desc.split(":")[0] + ":" if ":" in desc else desc
        d, width = medium_params(p)
        kids = 2 + p % 3
        crowd = p % 4 == 3 or pieces[-1] is p_boss
        levels.append(("medium", k, lambda desc=desc, pieces=pieces, width=width, d=d, kids=kids, crowd=crowd, k=k:
                       make("medium", k, desc, pieces, width, d, kids=kids, finish_crowd=crowd, progress=5)))
    names = set("%s_%02d" % (band, k + 1) for band, k, _ in levels)
    if only and only - names:
        sys.exit("gen_levels.py: --only: no level is named " + ", ".join(sorted(only - names)) +
                 " (the names run low_01 to low_%02d and medium_01 to medium_%02d)" % (LOW, MEDIUM))
    for band, k, fn in levels:
        name = "%s_%02d" % (band, k + 1)
        data = fn()  # every level is made, so that what one takes from a series stays put
        if only and name not in only:
            continue
        path = os.path.join(out, name + ".json")
        try:
            check_level(data, name)  # the fields the game's parsers read, with their ranges
        except SchemaError as e:
            sys.exit("gen_levels: %s breaks the level format, so it is not written:\n%s\n"
                     "(fix the piece that wrote it; the fields are listed in tools/level_generator/schema.json)" % (name, e))
        with open(path, "w") as f:
            f.write(to_json(data) + "\n")
        print("wrote", path)


if __name__ == "__main__":
    main()
