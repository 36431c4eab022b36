#!/usr/bin/env python3
"""Writes the computer-opponent table of every level (catalogue/AIInfoDataRows.cpp).

Run once by hand when the opponents are re-balanced:  python3 tools/aigen/aigen.py > catalogue/AIInfoDataRows.cpp
The game never runs this: the output is committed and compiled in. The four hand-tuned levels
(first career level, first of chapter 5, the last career level and the first exam) are kept as
written; the others are built from the block plan below with a fixed seed, so a run is repeatable.
The table must keep passing tests/catalogue/AIInfoDataTest.cpp, which checks every balance rule.
"""
import random
import sys

SEED = 20261218

# Upgrade table of the garage: top speed and acceleration number by car and level 0..5.
SPEED = [
    [221, 224, 227, 230, 235, 240], [244, 247, 250, 253, 258, 263], [268, 271, 274, 277, 282, 287],
    [281, 284, 287, 290, 295, 300], [291, 294, 297, 300, 305, 310], [301, 304, 307, 310, 315, 320],
    [314, 318, 322, 326, 333, 340], [319, 323, 327, 331, 338, 345], [324, 328, 332, 336, 343, 350],
    [324, 328, 332, 336, 343, 350], [329, 333, 337, 341, 348, 355], [337, 342, 347, 352, 361, 370],
    [357, 362, 367, 372, 381, 390], [374, 379, 384, 389, 398, 407], [387, 392, 397, 402, 411, 420],
    [410, 415, 420, 425, 434, 443],
]
ACCEL = [
    [19, 20, 21, 22, 23, 24], [21, 22, 23, 24, 25, 26], [21, 23, 25, 27, 30, 33], [23, 25, 27, 29, 32, 35],
    [25, 27, 29, 31, 34, 37], [27, 29, 31, 33, 36, 39], [29, 32, 34, 36, 39, 42], [31, 34, 37, 40, 45, 50],
    [33, 36, 39, 42, 47, 52], [35, 38, 41, 44, 49, 54], [35, 38, 41, 44, 49, 54], [35, 38, 41, 44, 49, 54],
    [37, 40, 43, 46, 51, 56], [41, 44, 47, 50, 55, 60], [41, 44, 47, 50, 55, 60], [41, 44, 47, 50, 55, 60],
]
# Paint lists follow this car order; car c owns paints 7j..7j+6 where j is its place here.
PAINT_ORDER = [0, 1, 2, 3, 5, 4, 6, 8, 9, 10, 7, 11, 12, 13, 14, 15]
RANK = [9, 9, 9, 7, 7, 7, 7, 6, 6, 6, 4, 4, 4, 2, 2, 2]


def paints(car):
    j = PAINT_ORDER.index(car)
    return list(range(7 * j, 7 * j + 7))


# Blocks of levels: level ids, cars, top speed, acceleration, steering, nitro (inclusive ranges).
BLOCKS = [
    (range(0, 6), (0, 2), (181, 282), (19, 30), (2, 4), (-1, 2)),
    (range(6, 12), (0, 4), (238, 315), (24, 37), (3, 10), (-1, 3)),
    (range(12, 18), (1, 6), (250, 333), (23, 39), (3, 10), (-1, 3)),
    (range(18, 24), (2, 9), (282, 350), (27, 54), (4, 10), (-1, 5)),
    (range(24, 30), (4, 12), (310, 390), (37, 56), (5, 10), (-1, 4)),
    (range(30, 36), (7, 15), (345, 443), (50, 60), (6, 10), (-1, 4)),
    (range(36, 42), (3, 5), (271, 320), (23, 39), (4, 10), (-1, 3)),
    (range(42, 48), (6, 10), (318, 355), (32, 54), (6, 9), (-1, 3)),
    (range(48, 54), (11, 15), (370, 443), (50, 60), (6, 10), (-1, 5)),
    (range(54, 56), (0, 2), (230, 284), (22, 33), (5, 10), (-1, 3)),
    (range(56, 58), (3, 5), (281, 320), (23, 39), (7, 10), (-1, 3)),
    (range(58, 60), (6, 10), (314, 355), (29, 54), (8, 10), (-1, 3)),
    (range(60, 63), (11, 15), (352, 435), (40, 60), (7, 10), (-1, 5)),
]


def block_of(level):
    for b in BLOCKS:
        if level in b[0]:
            return b
    raise ValueError(level)


# Hand-tuned levels: slot rows as (driver, car, paint, group, rhythm, steering, nitro, speed, accel).
GIVEN = {
    0: [(15, 0, 2, 0, "Lead", 3, 0, 181, 19), (14, 0, 3, 0, "Lead", 3, 0, 181, 19),
        (13, 0, 4, 1, "Lead", 3, 0, 191, 19), (12, 0, 5, 1, "Lead", 3, 0, 191, 19),
        (11, 0, 6, 1, "Lead", 3, 0, 191, 19), (10, 1, 8, 2, "Stale", 3, 0, 214, 21),
        (9, 1, 7, 2, "Stale", 3, 0, 224, 21)],
    24: [(15, 4, 40, 0, "Lead", 8, 1, 310, 37), (14, 5, 29, 1, "Stale", 7, 2, 320, 39),
         (13, 6, 48, 1, "Stale", 6, 1, 333, 39), (12, 7, 70, 1, "Stale", 6, 2, 338, 45),
         (11, 8, 49, 2, "Surpass", 5, 1, 343, 47), (10, 9, 56, 2, "Stale", 5, 1, 343, 49),
         (9, 10, 63, 2, "Stale", 5, -1, 348, 49)],
    53: [(9, 12, 88, 2, "Stale", 10, 5, 390, 56), (8, 13, 92, 2, "Stale", 10, 4, 407, 60),
         (6, 14, 102, 2, "Stale", 10, 2, 420, 60), (4, 14, 99, 2, "Stale", 10, 3, 420, 60),
         (2, 15, 105, 2, "Stale", 10, -1, 434, 55), (1, 15, 108, 2, "Stale", 10, -1, 443, 60),
         (0, 15, 111, 2, "Stale", 10, 2, 443, 60)],
    54: [(12, 0, 2, 1, "Stale", 10, 1, 235, 23), (14, 0, 5, 1, "Stale", 10, 2, 240, 24),
         (10, 1, 12, 1, "Stale", 9, 2, 258, 25), (9, 1, 13, 1, "Stale", 9, 1, 263, 26),
         (6, 2, 20, 1, "Stale", 7, 2, 277, 27), (4, 2, 17, 2, "Stale", 6, -1, 282, 30),
         (5, 2, 14, 2, "Stale", 5, -1, 282, 33)],
}

PATTERNS = {
    "P1": (0, 1, 1, 1, 2, 2, 2), "P2": (0, 0, 1, 1, 1, 2, 2), "P3": (1, 1, 1, 1, 2, 2, 2),
    "P4": (0, 1, 1, 2, 2, 2, 2), "P5": (1, 1, 1, 1, 1, 2, 2), "P6": (1, 1, 1, 2, 2, 2, 2),
    "P7": (0, 0, 1, 1, 2, 2, 2), "P8": (2, 2, 2, 2, 2, 2, 2),
}
NO_LEAD = {27, 28, 29, 36, 37, 38, 39, 44, 53} | set(range(54, 63))

# Rows whose values pin the ends of a block's ranges, as (level, car, kind, value):
# kind "tied" = both values of upgrade level value; "speed" = (speed, accel) given outright.
ANCHORS = [
    (5, 2, "tied", 4),            # the one chapter-1 car that runs at its garage values
    (6, 1, "speed", (238, 24)),   # slowest of chapter 2, below its car's base speed
    (11, 4, "speed", (315, 37)),  # fastest of chapter 2, above its car's top level
    (12, 1, "tied", 2), (17, 6, "tied", 4),
    (18, 2, "tied", 4), (18, 5, "tied", 0), (23, 9, "tied", 5),
    (29, 12, "tied", 5),
    (30, 7, "tied", 5), (35, 15, "tied", 5),
    (36, 3, "speed", (271, 23)), (41, 5, "tied", 5),
    (42, 6, "tied", 1), (47, 10, "tied", 5),
    (48, 11, "tied", 5), (48, 13, "tied", 3),
    (55, 0, "tied", 3), (55, 2, "speed", (284, 33)),
    (56, 3, "tied", 0), (57, 5, "tied", 5),
    (58, 6, "tied", 0), (59, 10, "tied", 5),
    (60, 11, "tied", 3), (60, 12, "tied", 1), (61, 13, "tied", 5), (62, 15, "speed", (435, 55)),
]

# Level quotas of the rows that run at one garage level of their car, over the whole table.
TIED_QUOTA = {5: 204, 4: 65, 3: 47, 2: 22, 1: 10, 0: 3}
TWO_LEVEL_ROWS = 9


def level_kind(car, speed, accel):
    """How a row's values relate to its car's garage levels (the rule the validator also applies)."""
    if speed in SPEED[car] and accel in ACCEL[car]:
        ks, ka = SPEED[car].index(speed), ACCEL[car].index(accel)
        return ("tied", ks) if ks == ka else ("two", None)
    if speed < SPEED[car][0]:
        return ("below", None)
    if speed > SPEED[car][5]:
        return ("above", None)
    return ("other", None)


def fail(msg):
    sys.exit("aigen: " + msg)


class Row:
    def __init__(self, level, slot):
        self.level, self.slot = level, slot
        self.driver = self.car = self.paint = self.group = None
        self.rhythm = self.steer = self.nitro = self.speed = self.accel = None
        self.kind = None        # tied / two / below / above / other
        self.tied_level = None  # for tied rows


def build():
    rnd = random.Random(SEED)
    rows = {L: [Row(L, s) for s in range(7)] for L in range(63)}
    free = [L for L in range(63) if L not in GIVEN]

    for L, given in GIVEN.items():
        for r, g in zip(rows[L], given):
            (r.driver, r.car, r.paint, r.group, r.rhythm, r.steer, r.nitro, r.speed, r.accel) = g
            r.kind, r.tied_level = level_kind(r.car, r.speed, r.accel)

    assign_groups(rnd, rows, free)
    assign_cars(rnd, rows, free)
    assign_speeds(rnd, rows, free)
    assign_rhythm(rnd, rows, free)
    assign_steering(rnd, rows, free)
    assign_nitro(rnd, rows, free)
    assign_drivers(rnd, rows, free)
    for L in free:
        for r in rows[L]:
            r.paint = rnd.choice(paints(r.car))
    return rows


def assign_groups(rnd, rows, free):
    left = {"P1": 36, "P2": 12, "P3": 5, "P4": 3, "P5": 1, "P6": 1, "P7": 1}
    # Easier mixes early in a chapter, harder late; the last exam levels lean hard.
    def hardness(L):
        return (L % 6) + (3 if L >= 54 else 0) + rnd.random()
    order = sorted(free, key=hardness)
    easy = ["P2"] * left["P2"] + ["P7"]
    hard = ["P4"] * left["P4"] + ["P6"] + ["P3"] * left["P3"] + ["P5"]
    plan = easy + ["P1"] * left["P1"]
    plan = plan[: len(order) - len(hard)] + hard
    for L, p in zip(order, plan):
        for r, g in zip(rows[L], PATTERNS[p]):
            r.group = g


def assign_cars(rnd, rows, free):
    anchors = {}
    for L, car, kind, value in ANCHORS:
        anchors.setdefault(L, []).append((car, kind, value))
    for L in free:
        levels, (lo, hi) = block_of(L)[0], block_of(L)[1]
        pos = (L - levels.start) / max(1, len(levels) - 1)
        n = hi - lo
        cars = []
        for s in range(7):
            x = lo + n * (0.55 * s / 6 + 0.45 * pos) + rnd.uniform(-0.9, 0.9)
            cars.append(min(hi, max(lo, round(x))))
        # Every block shows its weakest and strongest car somewhere.
        if L == levels.start:
            cars[0] = lo
        if L == levels.stop - 1:
            cars[6] = hi
        keep = set()
        if L == levels.start:
            keep.add(0)
        if L == levels.stop - 1:
            keep.add(6)
        for car, _, _ in anchors.get(L, []):
            if car in cars:
                keep.add(cars.index(car))
                continue
            # Replace the nearest car so the anchor car is in the level.
            i = min((k for k in range(7) if k not in keep), key=lambda k: abs(cars[k] - car))
            cars[i] = car
            keep.add(i)
        cars.sort()
        for r, c in zip(rows[L], cars):
            r.car = c
        # Attach each anchor to one row of its car.
        for car, kind, value in anchors.get(L, []):
            r = next(r for r in rows[L] if r.car == car and r.kind is None)
            if kind == "tied":
                r.kind, r.tied_level = "tied", value
                r.speed, r.accel = SPEED[car][value], ACCEL[car][value]
            else:
                r.speed, r.accel = value
                r.kind, r.tied_level = level_kind(car, r.speed, r.accel)


def allowed_levels(r):
    b = block_of(r.level)
    return [k for k in range(6)
            if b[2][0] <= SPEED[r.car][k] <= b[2][1] and b[3][0] <= ACCEL[r.car][k] <= b[3][1]]


def assign_speeds(rnd, rows, free):
    def within(r, speed, accel):
        b = block_of(r.level)
        return b[2][0] <= speed <= b[2][1] and b[3][0] <= accel <= b[3][1]

    open_rows = [r for L in free for r in rows[L] if r.kind is None]

    # Chapter 1 runs below the garage values but for its anchor; so do a few rows of chapters 2, 3
    # and the first level of chapter 7 (slow starters on new tracks).
    below_plan = {range(0, 6): None, range(6, 12): 3 - 1, range(12, 18): 3, range(36, 37): 5 - 1}
    for levels, count in below_plan.items():
        cands = [r for r in open_rows if r.level in levels and r.kind is None
                 and SPEED[r.car][0] > block_of(r.level)[2][0]]
        if count is None:
            chosen = cands
        else:
            cands.sort(key=lambda r: (r.slot, rnd.random()))
            chosen = cands[:count]
        for r in chosen:
            b = block_of(r.level)
            base = SPEED[r.car][0]
            options = list(range(b[2][0], base))
            if not options:
                fail("no slower speed for level %d car %d" % (r.level, r.car))
            drop = min(len(options) - 1, int((6 - r.slot) * 2 + rnd.random() * 6))
            r.speed = sorted(options, reverse=True)[drop]
            accs = [a for a in ACCEL[r.car] if b[3][0] <= a <= b[3][1]] or [b[3][0]]
            r.accel = accs[0]
            r.kind = "below"

    # Fifteen rows of chapters 2, 3 and 9 run 5 or 10 km/h past their car's top level.
    above_plan = {range(6, 12): 5 - 1, range(12, 18): 5, range(48, 53): 5}
    for levels, count in above_plan.items():
        cands = []
        for r in open_rows:
            if r.level in levels and r.kind is None:
                for extra in (5, 10):
                    if within(r, SPEED[r.car][5] + extra, ACCEL[r.car][5]):
                        cands.append(r)
                        break
        cands.sort(key=lambda r: (-r.slot, rnd.random()))
        if len(cands) < count:
            fail("not enough fast rows in levels %s" % levels)
        for r in cands[:count]:
            extra = 10 if within(r, SPEED[r.car][5] + 10, ACCEL[r.car][5]) and rnd.random() < 0.4 else 5
            r.speed, r.accel, r.kind = SPEED[r.car][5] + extra, ACCEL[r.car][5], "above"

    # Rows that mix two garage levels: a top speed of one level and the acceleration of the next.
    given_two = sum(1 for L in GIVEN for r in rows[L] if r.kind == "two")
    cands = [r for r in open_rows if r.kind is None and r.level >= 18]
    rnd.shuffle(cands)
    need = TWO_LEVEL_ROWS - given_two
    for r in cands:
        if need == 0:
            break
        ks = [k for k in allowed_levels(r) if k < 5 and within(r, SPEED[r.car][k], ACCEL[r.car][k + 1])]
        if ks:
            k = ks[-1]
            r.speed, r.accel, r.kind = SPEED[r.car][k], ACCEL[r.car][k + 1], "two"
            need -= 1
    if need:
        fail("not enough rows for mixed levels")

    # A few rows between two garage levels (tuned by hand after play tests).
    others_now = sum(1 for L in range(63) for r in rows[L] if r.kind == "other")
    need = 14 - others_now
    cands = [r for r in open_rows if r.kind is None and r.level >= 12]
    rnd.shuffle(cands)
    for r in cands:
        if need == 0:
            break
        ks = [k for k in allowed_levels(r) if k < 5]
        if ks:
            k = ks[-1]
            speed = (SPEED[r.car][k] + SPEED[r.car][k + 1]) // 2
            if speed in SPEED[r.car] or not within(r, speed, ACCEL[r.car][k]):
                continue
            r.speed, r.accel, r.kind = speed, ACCEL[r.car][k], "other"
            need -= 1
    if need:
        fail("not enough rows between levels")

    # The rest run at one garage level: fill the level quotas, tightest rows first.
    quota = dict(TIED_QUOTA)
    for L in range(63):
        for r in rows[L]:
            if r.kind == "tied":
                quota[r.tied_level] -= 1
    pending = [r for r in open_rows if r.kind is None]
    for r in pending:
        r.allowed = allowed_levels(r)
        if not r.allowed:
            fail("no garage level fits level %d car %d" % (r.level, r.car))
        # Stronger slots and later levels of a block prefer higher levels.
        levels = block_of(r.level)[0]
        r.want = r.slot / 6 + (r.level - levels.start) / max(1, len(levels) - 1) + rnd.random() * 0.5
    for k in range(6):
        cands = [r for r in pending if r.kind is None and k in r.allowed]
        cands.sort(key=lambda r: (max(r.allowed), r.want))
        if len(cands) < quota[k]:
            fail("level %d quota cannot be met" % k)
        for r in cands[: quota[k]]:
            r.kind, r.tied_level = "tied", k
            r.speed, r.accel = SPEED[r.car][k], ACCEL[r.car][k]
        left = [r for r in pending if r.kind is None and max(r.allowed) <= k]
        if left:
            fail("rows left without a level after level %d" % k)


def assign_rhythm(rnd, rows, free):
    for L in free:
        for r in rows[L]:
            r.rhythm = "Stale"
        if L not in NO_LEAD:
            rows[L][0].rhythm = "Lead"
        if L in (1, 2):
            for r in rows[L][:4]:
                r.rhythm = "Lead"
    # 45 levels carry one late surger; in 38 of them it is slot 5.
    with_surpass = [L for L in free if L not in (1, 2)]
    rnd.shuffle(with_surpass)
    given = sum(1 for L in GIVEN if any(r.rhythm == "Surpass" for r in rows[L]))
    chosen = with_surpass[: 45 - given]
    slot5_left = 38 - sum(1 for L in GIVEN if rows[L][4].rhythm == "Surpass")
    for i, L in enumerate(chosen):
        if i < slot5_left:
            rows[L][4].rhythm = "Surpass"
        else:
            slots = [s for s in (1, 2, 3, 5, 6) if rows[L][s].rhythm == "Stale"]
            rows[L][rnd.choice(slots)].rhythm = "Surpass"


def assign_steering(rnd, rows, free):
    for L in free:
        b = block_of(L)
        lo, hi = b[4]
        for r in rows[L]:
            x = hi - (hi - lo) * (r.slot / 6) * rnd.uniform(0.5, 1.0)
            r.steer = max(lo, min(hi, round(x)))
    # Every block shows its full steering range.
    for b in BLOCKS:
        lo, hi = b[4]
        lv = [L for L in b[0] if L in free]
        vals = [r.steer for L in b[0] for r in rows[L]]
        if hi not in vals:
            rows[lv[0]][0].steer = hi
        if lo not in vals:
            rows[lv[-1]][6].steer = lo


def assign_nitro(rnd, rows, free):
    for L in free:
        lo, hi = block_of(L)[5]
        for r in rows[L]:
            r.nitro = rnd.randint(0, min(hi, 1 + r.slot // 2))
    # Empty stock that grows with the player's fires sits with the leaders: 60 rows in slots 6 and 7
    # and 4 elsewhere.
    def count(pred):
        return sum(1 for L in range(63) for r in rows[L] if r.nitro == -1 and pred(r))
    inner = [r for L in free for r in rows[L][5:]]
    rnd.shuffle(inner)
    # Every block gets at least one.
    for b in BLOCKS:
        cands = [r for r in inner if r.level in b[0]]
        if not any(r.nitro == -1 for L in b[0] for r in rows[L]):
            cands[0].nitro = -1
    for r in inner:
        if count(lambda r: r.slot >= 5) >= 60:
            break
        r.nitro = -1
    outer = [r for L in free for r in rows[L][1:5]]
    rnd.shuffle(outer)
    for r in outer:
        if count(lambda r: r.slot < 5) >= 4:
            break
        r.nitro = -1
    # Every block reaches its largest stock.
    for b in BLOCKS:
        hi = b[5][1]
        if not any(r.nitro == hi for L in b[0] for r in rows[L]):
            r = next(r for L in b[0] if L in free for r in rows[L][1:5] if r.nitro != -1)
            r.nitro = hi


def assign_drivers(rnd, rows, free):
    # Stronger drivers (lower ids) sit toward slot 7 and toward the end of a chapter.
    def window(L):
        if L >= 54:
            base = 8 - (L - 54) * 0.7
        else:
            base = 8.6 - (L % 6) * 1.2
        return base
    for L in free:
        top = window(L) + rnd.uniform(-0.8, 0.8)
        ids = []
        for s in range(7):
            want = top + 3.4 - s * 1.13 + rnd.uniform(-0.6, 0.6)
            ids.append(want)
        picked = []
        for w in ids:
            choices = sorted((d for d in range(16) if d not in picked), key=lambda d: abs(d - w))
            picked.append(choices[0])
        for r, d in zip(rows[L], picked):
            r.driver = d

    def stats():
        slot1 = sum(rows[L][0].driver for L in range(63)) / 63
        slot7 = sum(rows[L][6].driver for L in range(63)) / 63
        first = sum(r.driver for L in range(0, 54, 6) for r in rows[L]) / 63
        sixth = sum(r.driver for L in range(5, 54, 6) for r in rows[L]) / 63
        falling = sum(1 for L in range(63) if all(rows[L][s].driver > rows[L][s + 1].driver for s in range(6)))
        return slot1, slot7, first, sixth, falling

    def cost():
        slot1, slot7, first, sixth, falling = stats()
        return (abs(slot1 - 10.7) + abs(slot7 - 3.9) + abs(first - 11.0) + abs(sixth - 4.7)) * 10 \
            + abs(falling - 30)

    def ok():
        slot1, slot7, first, sixth, falling = stats()
        return (round(slot1, 1) == 10.7 and round(slot7, 1) == 3.9 and round(first, 1) == 11.0
                and round(sixth, 1) == 4.7 and falling == 30)

    current = cost()
    for _ in range(200000):
        if ok():
            return
        L = rnd.choice(free)
        level = rows[L]
        before = [r.driver for r in level]
        if rnd.random() < 0.5:
            a, b = rnd.sample(range(7), 2)
            level[a].driver, level[b].driver = level[b].driver, level[a].driver
        else:
            s = rnd.randrange(7)
            unused = [d for d in range(16) if d not in before]
            level[s].driver = rnd.choice(unused)
        new = cost()
        if new <= current:
            current = new
        else:
            for r, d in zip(level, before):
                r.driver = d
    fail("driver statistics not reached")


def write(rows):
    out = sys.stdout
    out.write("// Computer opponents of every level, seven per level in slot order.\n")
    out.write("// Written by tools/aigen/aigen.py; re-run it rather than editing rows by hand.\n")
    out.write("// Columns in field order: id, gid, level, driver, driver rank, car, paint, group, rhythm,\n")
    out.write("// steering, compensate, nitro, unfollow, crush, block, top speed km/h, acceleration number.\n")
    out.write('#include "catalogue/AIInfoDataRows.h"\n\n')
    out.write("namespace catalogue {\n\n")
    out.write("const AIInfoRow kAIInfoRows[AI_INFO_ROW_COUNT] = {\n")
    for L in range(63):
        out.write("    // level %d\n" % L)
        for r in rows[L]:
            rid = 7 * L + r.slot
            comp = 0 if r.group == 2 else -1
            out.write('    {%d, %d, %d, %d, %d, %d, %d, %d, "%s", %d, %d, %d, 0, 0, 0, %d, %d},\n' % (
                rid, 23001 + rid, L, r.driver, RANK[r.driver], r.car, r.paint, r.group, r.rhythm,
                r.steer, comp, r.nitro, r.speed, r.accel))
    out.write("};\n\n}  // namespace catalogue\n")


def validate(rows):
    """The same balance rules the test checks, so a bad seed never reaches the source tree."""
    problems = []
    def check(cond, what):
        if not cond:
            problems.append(what)
    for L, given in GIVEN.items():
        for r, g in zip(rows[L], given):
            check((r.driver, r.car, r.paint, r.group, r.rhythm, r.steer, r.nitro, r.speed, r.accel) == g,
                  "hand-tuned level %d changed" % L)
    patterns = {}
    kinds = {"tied": {k: 0 for k in range(6)}, "two": 0, "below": 0, "above": 0, "other": 0}
    for L in range(63):
        level = rows[L]
        b = block_of(L)
        check(len({r.driver for r in level}) == 7, "level %d repeats a driver" % L)
        groups = tuple(r.group for r in level)
        patterns[groups] = patterns.get(groups, 0) + 1
        for s in range(6):
            check(level[s].car <= level[s + 1].car, "level %d cars fall" % L)
            check(level[s].group <= level[s + 1].group, "level %d groups fall" % L)
        check(level[5].group == 2 and level[6].group == 2, "level %d slots 6-7 not hard" % L)
        for r in level:
            check(r.paint in paints(r.car), "level %d paint of another car" % L)
            check(b[1][0] <= r.car <= b[1][1], "level %d car range" % L)
            check(b[2][0] <= r.speed <= b[2][1], "level %d speed range" % L)
            check(b[3][0] <= r.accel <= b[3][1], "level %d accel range" % L)
            check(b[4][0] <= r.steer <= b[4][1], "level %d steering range" % L)
            check(b[5][0] <= r.nitro <= b[5][1], "level %d nitro range" % L)
            check(r.rhythm in ("Lead", "Stale", "Surpass"), "rhythm")
            kind, k = level_kind(r.car, r.speed, r.accel)
            if kind == "tied":
                kinds["tied"][k] += 1
            else:
                kinds[kind] += 1
    for b in BLOCKS:
        rs = [r for L in b[0] for r in rows[L]]
        for name, idx, vals in (("car", 1, [r.car for r in rs]), ("speed", 2, [r.speed for r in rs]),
                                ("accel", 3, [r.accel for r in rs]), ("steering", 4, [r.steer for r in rs]),
                                ("nitro", 5, [r.nitro for r in rs])):
            check((min(vals), max(vals)) == b[idx], "levels %s %s span %s" % (b[0], name, (min(vals), max(vals))))
    want = {PATTERNS["P1"]: 37, PATTERNS["P2"]: 13, PATTERNS["P3"]: 5, PATTERNS["P4"]: 3, PATTERNS["P5"]: 2,
            PATTERNS["P6"]: 1, PATTERNS["P7"]: 1, PATTERNS["P8"]: 1}
    check(patterns == want, "group patterns %s" % patterns)
    check(kinds == {"tied": TIED_QUOTA, "two": 9, "below": 52, "above": 15, "other": 14}, "levels %s" % kinds)
    lead_first = sum(1 for L in range(63) if rows[L][0].rhythm == "Lead")
    no_lead = {L for L in range(63) if all(r.rhythm != "Lead" for r in rows[L])}
    surpass = [L for L in range(63) if sum(r.rhythm == "Surpass" for r in rows[L]) == 1]
    many = [L for L in range(63) if sum(r.rhythm == "Surpass" for r in rows[L]) > 1]
    check(lead_first == 45 and no_lead == NO_LEAD, "lead rows")
    check(len(surpass) == 45 and not many, "surpass count %d" % len(surpass))
    check(sum(1 for L in surpass if rows[L][4].rhythm == "Surpass") == 38, "surpass in slot 5")
    for L in (0, 1, 2):
        check(sum(r.rhythm == "Lead" for r in rows[L]) in (4, 5), "lead rows of level %d" % L)
    empty = [r for L in range(63) for r in rows[L] if r.nitro == -1]
    check(len(empty) == 64 and sum(1 for r in empty if r.slot >= 5) == 60, "empty stock %d" % len(empty))
    slot1 = sum(rows[L][0].driver for L in range(63)) / 63
    slot7 = sum(rows[L][6].driver for L in range(63)) / 63
    check(round(slot1, 1) == 10.7 and round(slot7, 1) == 3.9, "slot means %.2f %.2f" % (slot1, slot7))
    first = sum(r.driver for L in range(0, 54, 6) for r in rows[L]) / 63
    sixth = sum(r.driver for L in range(5, 54, 6) for r in rows[L]) / 63
    check(round(first, 1) == 11.0 and round(sixth, 1) == 4.7, "chapter means %.2f %.2f" % (first, sixth))
    falling = sum(1 for L in range(63) if all(rows[L][s].driver > rows[L][s + 1].driver for s in range(6)))
    check(falling == 30, "falling levels %d" % falling)
    below = {}
    for L in range(63):
        for r in rows[L]:
            if level_kind(r.car, r.speed, r.accel)[0] == "below":
                key = "ch1" if L < 6 else "ch2" if L < 12 else "ch3" if L < 18 else "L36" if L == 36 else "x"
                below[key] = below.get(key, 0) + 1
    check(below == {"ch1": 41, "ch2": 3, "ch3": 3, "L36": 5}, "slow rows %s" % below)
    above = [L for L in range(63) for r in rows[L] if level_kind(r.car, r.speed, r.accel)[0] == "above"]
    check(all(6 <= L < 18 or 48 <= L < 54 for L in above), "fast rows outside chapters 2, 3, 9")
    check(all(r.speed - SPEED[r.car][5] in (5, 10) for L in range(63) for r in rows[L]
              if level_kind(r.car, r.speed, r.accel)[0] == "above"), "fast rows by 5 or 10")
    if problems:
        fail("; ".join(sorted(set(problems))))


if __name__ == "__main__":
    table = build()
    validate(table)
    write(table)
