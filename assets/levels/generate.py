#!/usr/bin/env python3
"""Lays out the twenty levels of the riding scenes and writes level_NN.json.

Each level is a route of rings through the flat middle of its valley: a seeded walk
whose length, turns, hazards, obstacles, jumps and water grow with the level number.
Times come from times.json (seconds the autopilot takes on the first bike) with a margin
that shrinks from 45 % of the clock on level 1 to 27 % on level 20: the first bike earns
three stars (40 % left) on the early levels and two on the last, a bought one three.

    python3 assets/levels/generate.py          # writes assets/levels/level_01.json ...
"""
import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
FOREST = {1, 2, 3, 7, 8, 9, 13, 14, 15, 19, 20}
PLAY_RADIUS = 380.0
RIVER_Z, RIVER_HALF = 200.0, 8.0
LAKE = (0.0, -160.0, 60.0)  # centre x, z and half size (rotated 45 degrees)


def r2(v):
    return round(v, 2)


def in_water(x, z, forest):
    if forest:
        return abs(z - RIVER_Z) < RIVER_HALF + 2
    cx, cz, h = LAKE
    dx, dz = x - cx, z - cz
    u, w = (dx + dz) / math.sqrt(2), (dz - dx) / math.sqrt(2)
    return abs(u) < h + 2 and abs(w) < h + 2


def seg_dist(px, pz, ax, az, bx, bz):
    dx, dz = bx - ax, bz - az
    L2 = dx * dx + dz * dz
    t = 0 if L2 == 0 else max(0, min(1, ((px - ax) * dx + (pz - az) * dz) / L2))
    qx, qz = ax + t * dx, az + t * dz
    return math.hypot(px - qx, pz - qz)


def path_dist(px, pz, pts):
    return min(seg_dist(px, pz, *pts[i], *pts[i + 1]) for i in range(len(pts) - 1))


def build(level, times):
    forest = level in FOREST
    rnd = random.Random(1000 + level * 7919)
    d = (level - 1) / 19.0  # difficulty 0..1
    rings_n = 4 + level + (level // 4)
    spacing = 55 + 20 * d
    max_turn = 6 + 12 * d
    size = 7.0 - 1.5 * d

    # The route: part of a wobbly loop round the valley's middle, long enough for the
    # level's rings, so every turn stays one the first bike can ride at speed.
    length = 35 + rings_n * spacing
    R0 = max(150.0, min(320.0, length / (2 * math.pi * 0.85)))
    wob, k, phase = 0.06 + 0.08 * d, rnd.choice([2, 3]), rnd.uniform(0, 2 * math.pi)
    direction = rnd.choice([-1, 1])
    th0 = rnd.uniform(0, 2 * math.pi)
    curve, acc = [], 0.0
    prev = None
    n = 4000
    for i in range(n + 1):
        # Up to one and a half turns, spiralling inwards so the way never crosses itself.
        f = i / n
        th = th0 + direction * 3 * math.pi * f
        r = R0 * (1 + wob * math.sin(k * th + phase)) * (1 - 0.35 * f)
        p = (math.sin(th) * r, math.cos(th) * r)
        if prev:
            acc += math.dist(p, prev)
        curve.append((acc, p))
        prev = p

    def at_length(L):
        for (a0, p0), (a1, p1) in zip(curve, curve[1:]):
            if a1 >= L:
                t = (L - a0) / max(1e-6, a1 - a0)
                return (p0[0] + (p1[0] - p0[0]) * t, p0[1] + (p1[1] - p0[1]) * t)
        return curve[-1][1]

    arcs = [0.0, 35.0]
    for i in range(1, rings_n):
        arcs.append(arcs[-1] + spacing * rnd.uniform(0.9, 1.1))
    pts = [at_length(a) for a in arcs]
    headings = [math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) for a, b in zip(pts, pts[1:])]
    start = (pts[0][0], pts[0][1], headings[0])

    data = {"level": level, "time": 0, "reward": 100 + 50 * (level - 1) + 10 * (level // 5) * 5}
    data["start"] = {"position": [r2(start[0]), 0.3, r2(start[1])], "yaw": r2(start[2])}
    rings = []
    for i in range(1, len(pts)):
        px, pz = pts[i]
        hy = headings[i - 1]
        if i < len(pts) - 1:  # face between the way in and the way out
            nxt = headings[i]
            hy = hy + ((nxt - hy + 540) % 360 - 180) * 0.5
        rings.append({"position": [r2(px), r2(size / 2 + 0.4), r2(pz)], "yaw": r2(hy), "size": r2(size)})
    data["rings"] = rings

    coins, hazards, obstacles, boosters, ramps, water, props = [], [], [], [], [], [], []
    blocked = []  # points on the route kept clear of coins (detours, jumps)
    seg_count = len(pts) - 1
    # Jumps and boosters on straight segments, hazards and obstacles on others.
    n_ramps = 0 if level < 5 else 1 + (level - 5) // 5
    n_boost = 0 if level < 2 else 1 + level // 6
    n_side = 0 if level < 3 else 2 + level // 2
    n_on = 0 if level < 6 else 1 + (level - 6) // 3
    n_obst = 0 if level < 4 else 1 + level // 3
    n_gates = 0 if level < 8 else 1 + (level - 8) // 5
    segs = list(range(1, seg_count))
    rnd.shuffle(segs)

    def point_on(si, t, lateral=0.0):
        (ax, az), (bx, bz) = pts[si], pts[si + 1]
        hx, hz = bx - ax, bz - az
        L = math.hypot(hx, hz)
        ux, uz = hx / L, hz / L
        return ax + hx * t + uz * lateral, az + hz * t - ux * lateral, math.degrees(math.atan2(hx, hz))

    used = set()
    placed = []  # everything that ends a ride, kept apart so each can be ridden round alone

    def clear_of(x, z, gap):
        # Nothing right before or after a ring: the way through it must be free.
        if any(math.hypot(x - px, z - pz) < 22 for px, pz in pts[1:]):
            return False
        return all(math.hypot(x - px, z - pz) >= gap for px, pz in placed)

    def take(n, ok=lambda si: True):
        out = []
        for si in segs:
            if len(out) >= n:
                break
            if si in used or not ok(si):
                continue
            used.add(si)
            out.append(si)
        return out

    def straight(si):
        if si + 1 >= seg_count:
            return False
        h0, h1 = headings[si], headings[si + 1] if si + 1 < len(headings) else headings[si]
        return abs((h1 - h0 + 540) % 360 - 180) < 25

    def dry(si):
        return all(not in_water(*point_on(si, t)[:2], forest) for t in (0.2, 0.5, 0.8))

    for si in take(n_ramps, lambda s: straight(s) and dry(s)):
        x, z, h = point_on(si, 0.35)
        ramps.append({"position": [r2(x), 0, r2(z)], "size": [5.0, 0.4, 7.0], "yaw": r2(h), "pitch": 9})
        blocked.append((x, z, 30))
        for k in range(3):  # coins in the air over the jump
            cx, cz, _ = point_on(si, 0.35 + (10 + 3 * k) / spacing)
            coins.append([r2(cx), 3.0, r2(cz)])
    def calm(si):  # a booster lifts the front wheel: the way on must be straight
        if si + 2 >= len(headings):
            return False
        return all(abs((headings[k + 1] - headings[k] + 540) % 360 - 180) < 10 for k in (si - 1, si, si + 1) if k >= 0)

    for si in take(n_boost, lambda s: dry(s) and calm(s)):
        x, z, h = point_on(si, 0.3)
        boosters.append({"position": [r2(x), 0, r2(z)], "yaw": r2(h)})
        for t in (0.3, 0.7, 1.0):
            placed.append(point_on(si, t)[:2])
            placed.append(point_on(si + 1, t)[:2])
    for si in take(n_on, dry):
        x, z, h = point_on(si, 0.5, rnd.choice([-1, 1]) * rnd.uniform(5.5, 6.5))
        if not clear_of(x, z, 25):
            continue
        placed.append((x, z))
        kind = "fire" if rnd.random() < 0.5 else "spikes"
        hazards.append({"position": [r2(x), 0, r2(z)], "size": [2.4, 0.6, 2.4], "yaw": r2(h), "kind": kind})
        blocked.append((x, z, 12))
    for si in take(n_gates, dry):
        x, z, h = point_on(si, 0.5, rnd.choice([-1, 1]) * rnd.uniform(5.6, 6.4))
        if not clear_of(x, z, 25):
            continue
        placed.append((x, z))
        obstacles.append({"position": [r2(x), 1.2, r2(z)], "size": [2.6, 2.4, 0.4], "yaw": r2(h),
                          "tag": "Obstacle", "trigger": True, "kind": "barrier"})
        blocked.append((x, z, 12))
    tags = ["RockObstacle", "LogObstacle", "Obstacle", "CrateObstacle"]
    for k in range(n_obst):
        si = rnd.randrange(0, seg_count)
        side = rnd.choice([-1, 1])
        x, z, h = point_on(si, rnd.uniform(0.3, 0.7), side * rnd.uniform(7.5, 10.0))
        if path_dist(x, z, pts) < 6.0 or in_water(x, z, forest) or not clear_of(x, z, 16):
            continue
        placed.append((x, z))
        kind = ["rock", "log", "crate", "crate"][k % 4]
        sz = {"rock": [2.2, 1.6, 2.2], "log": [3.0, 0.8, 0.8], "crate": [1.6, 1.6, 1.6]}[kind]
        obstacles.append({"position": [r2(x), r2(sz[1] / 2), r2(z)], "size": sz, "yaw": r2(h),
                          "tag": tags[k % 4], "kind": kind})
    for k in range(n_side):
        si = rnd.randrange(0, seg_count)
        side = rnd.choice([-1, 1])
        x, z, h = point_on(si, rnd.uniform(0.25, 0.75), side * rnd.uniform(7.5, 11.0))
        if path_dist(x, z, pts) < 6.0 or in_water(x, z, forest) or not clear_of(x, z, 16):
            continue
        placed.append((x, z))
        kind = "spikes" if k % 2 else "fire"
        hazards.append({"position": [r2(x), 0, r2(z)], "size": [2.0, 0.6, 2.0], "yaw": r2(h), "kind": kind})

    # Coins in short rows along the route, kept off detours and jumps.
    for si in range(seg_count):
        if rnd.random() > 0.75:
            continue
        for k in range(3 + (level > 10)):
            x, z, _ = point_on(si, 0.25 + 0.12 * k)
            if any(math.hypot(x - bx, z - bz) < br for bx, bz, br in blocked):
                continue
            coins.append([r2(x), 1.0, r2(z)])

    # Extra water on the snow levels: ice sheets on the route.
    if not forest and level >= 10:
        si = segs[-1]
        x, z, h = point_on(si, 0.5)
        water.append({"position": [r2(x), -0.02, r2(z)], "size": [14.0, 0.1, 18.0], "yaw": r2(h)})

    # Trees and rocks beside the route, clear of it and of the water.
    kinds = ["tree", "tree", "pine", "rock", "bush"] if forest else ["pine", "pine", "rock", "ice", "pine"]
    for si in range(seg_count):
        for k in range(2):
            side = 1 if (si + k) % 2 else -1
            x, z, h = point_on(si, rnd.uniform(0.1, 0.9), side * rnd.uniform(11, 22))
            if path_dist(x, z, pts) < 9.0 or in_water(x, z, forest) or math.hypot(x, z) > 420:
                continue
            if math.hypot(x - start[0], z - start[1]) < 10:
                continue
            props.append({"kind": rnd.choice(kinds), "position": [r2(x), 0, r2(z)],
                          "scale": r2(rnd.uniform(0.8, 1.4)), "yaw": r2(rnd.uniform(0, 360))})

    data.update({"coins": coins, "hazards": hazards, "obstacles": obstacles, "boosters": boosters,
                 "water": water, "ramps": ramps, "props": props})
    ref = times.get(str(level))
    slack = 0.45 - 0.18 * d
    data["time"] = int(math.ceil(ref / (1 - slack))) if ref else 400
    return data


def main():
    tp = os.path.join(HERE, "times.json")
    times = json.load(open(tp)) if os.path.exists(tp) else {}
    for level in range(1, 21):
        with open(os.path.join(HERE, "level_%02d.json" % level), "w") as f:
            json.dump(build(level, times), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
