#!/usr/bin/env python3
"""Writes data/levels/*.xml: the campaign's 56 level files and Levels.xml.

An authoring aid only: the XML files are what the game ships and the build checks. Re-running it
rewrites every file from the table below (fixed seeds, so the output is stable)."""
import os
import random
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "levels")

# The map's way: dots and the last dot shown per reached level (the map screen draws these).
DOTS = [(606, 41), (553, 42), (513, 78), (517, 100), (521, 121), (515, 142), (468, 165), (448, 176), (424, 211), (440, 264), (456, 280), (491, 315), (504, 332), (543, 368), (563, 381), (584, 390), (629, 399), (650, 400), (672, 401), (714, 406), (736, 408), (788, 413), (809, 416), (829, 418), (871, 420), (893, 416), (913, 410), (954, 396), (973, 385), (1009, 360), (1025, 347), (1033, 307), (996, 283), (946, 263), (920, 222), (918, 200), (918, 178), (918, 156), (917, 133), (902, 130), (879, 135), (839, 106), (843, 72), (883, 47), (926, 41), (973, 48), (1020, 59), (1031, 74), (1031, 96), (1034, 118), (1045, 136), (1043, 157), (1036, 179), (1036, 200), (1050, 212), (1071, 205), (1092, 199), (1113, 194), (1133, 189), (1155, 184), (1175, 181), (1210, 172), (1227, 162), (1238, 142), (1237, 121), (1237, 101), (1248, 87), (1270, 85), (1320, 85), (1341, 107), (1331, 126), (1326, 148), (1326, 173), (1326, 199), (1332, 221), (1360, 259), (1361, 283), (1174, 410), (1152, 418), (1131, 426), (1111, 435), (1074, 448), (1052, 456), (1030, 464), (1008, 472), (986, 480), (944, 496), (921, 505), (898, 513), (890, 535), (892, 557), (898, 580), (904, 600), (898, 620), (893, 641), (895, 664), (900, 684), (903, 705), (875, 734), (857, 749), (840, 764), (819, 802), (819, 825), (820, 850), (821, 873), (801, 913), (781, 923), (760, 933), (754, 965), (797, 984), (817, 976), (860, 959), (880, 949), (922, 936), (942, 930), (982, 911), (998, 898), (1044, 873), (1063, 830), (1065, 775), (1106, 750), (1161, 737), (1175, 724), (1174, 703), (1175, 685), (1195, 686), (1243, 684), (1258, 671), (1270, 653), (1305, 613), (1310, 591), (1305, 570), (1290, 553), (1276, 536), (1271, 514), (1266, 494), (1255, 475), (1247, 456), (1251, 438), (1271, 434), (1292, 434), (1331, 424), (1347, 410), (1362, 393), (1377, 379), (1416, 365), (1437, 360), (1453, 346), (1463, 327), (1478, 317), (1497, 315), (1536, 322), (1548, 338), (1556, 358), (1565, 376), (1554, 420), (1540, 438), (1527, 457), (1514, 476), (1486, 511), (1472, 529), (1459, 548), (1419, 578), (1404, 597), (1399, 622), (1397, 650), (1395, 676), (1393, 702), (1391, 728), (1389, 754), (1387, 777), (1388, 819), (1394, 842), (1419, 866), (1442, 862), (1463, 856), (1507, 840), (1525, 828), (1540, 814)]
PROGRESS = [-1, 0, 1, 5, 7, 8, 10, 12, 15, 18, 20, 23, 26, 28, 30, 31, 32, 33, 40, 41, 42, 43, 44, 45, 60, 67, 68, 74, 80, 85, 88, 97, 100, 104, 107, 108, 110, 112, 114, 116, 117, 118, 119, 120, 125, 128, 140, 144, 150, 154, 158, 161, 170, 172, 175, 178]
# The egg picture is about 48 x 56; the map draws it at MapCoord + (-1, -7).
EGG_HALF = (23, 21)


def map_coord(i):
    p = PROGRESS[i]
    if p < 0:
        a, b = DOTS[0], DOTS[1]
        pos = (a[0] + (a[0] - b[0]) * 0.8, a[1] + (a[1] - b[1]) * 0.8)
    else:
        a = DOTS[p]
        b = DOTS[p + 1] if p + 1 < len(DOTS) else (2 * a[0] - DOTS[p - 1][0], 2 * a[1] - DOTS[p - 1][1])
        pos = (a[0] + (b[0] - a[0]) * 0.7, a[1] + (b[1] - a[1]) * 0.7)
    return round(pos[0]) - EGG_HALF[0], round(pos[1]) - EGG_HALF[1]


def location(i):
    return 1 + i * 12 // 56


def rule(p=0, t=0, m=0):
    return (p, t, m)


def cat(kind, cond, value, count=1, rnd=100, infinite=True, shadow=True, pos=(-1, -1), event=("event_nil", 0),
        music=None):
    return dict(kind=kind, cond=cond, value=value, count=count, rnd=rnd, infinite=infinite, shadow=shadow, pos=pos,
                event=event, music=music)


def level(**kw):
    base = dict(mission="mission_nestlings", task=(2, 30, 0), gen=3, colours=4, bounded=rule(), crows=rule(),
                walls1=rule(), walls2=rule(), boss=None, cats=[], rect=(1, 16, 1, 8), holes=[], fixed={},
                fill=40, reserve=[], arrows={}, gates={})
    base.update(kw)
    return base


def cells_of(rect):
    x0, x1, y0, y1 = rect
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}


def area(x0, x1, y0, y1):
    return [(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)]


N, K, K2, K3 = 61, 71, 62, 63
WALL, WALL2, BOMB, FIRE, LIGHT, PAINT, BURGER, CROW = 51, 52, 41, 42, 43, 44, 45, 9

LEVELS = []
# 0: the first move and the first key (tutorial: match on row 3, then key (7, 5) onto the cage (4, 4)).
LEVELS.append(level(task=(2, 12, 0), gen=2, rect=(2, 11, 1, 6), fill=10,
                    fixed={(4, 3): 1, (5, 3): 1, (8, 3): 1, (7, 5): K, (4, 4): N},
                    reserve=area(3, 9, 2, 6)))
# 1: cats (tutorial: three cats; bird (12, 5) to (14, 3) catches the cat on (15, 3) with (15, 4)).
# The three cats drop in at the start; two of them carry the keys to the cages.
LEVELS.append(level(task=(7, 2, 0), gen=2, rect=(1, 16, 1, 8), holes=[(8, 1), (9, 1)], fill=26,
                    fixed={(15, 4): 2, (12, 5): 2, (8, 6): N, (10, 7): N},
                    cats=[cat(2, "cond_start_level", 0, infinite=False, pos=(15, 3), event=("event_drop_key", 0)),
                          cat(2, "cond_start_level", 0, infinite=False, pos=(4, 2), event=("event_drop_key", 0)),
                          cat(2, "cond_start_level", 0, infinite=False, pos=(1, 7), event=("event_drop_bonus", 1))],
                    reserve=area(11, 16, 2, 6) + area(3, 5, 1, 3) + [(1, 6), (1, 8), (2, 7)]))
# 2: eggs fill the board every turn; two cages.
LEVELS.append(level(task=(9, 600, 0), gen=3, rect=(2, 15, 1, 8), holes=[(2, 1), (15, 1), (2, 8), (15, 8)], fill=30,
                    fixed={(5, 4): N, (12, 5): N, (8, 2): K, (9, 7): K}))
# 3: cages with two chains (tutorial: key (10, 5) onto the cage (11, 4)).
LEVELS.append(level(task=(2, 30, 0), gen=3, rect=(1, 15, 1, 8), fill=30,
                    fixed={(10, 5): K, (11, 4): K2, (4, 6): K, (3, 2): N, (13, 7): K},
                    reserve=area(9, 12, 3, 6)))
# 4: walls block the way.
LEVELS.append(level(task=(10, 40, 0), gen=3, rect=(1, 16, 1, 8), holes=[(1, 1), (16, 1), (1, 8), (16, 8)], fill=30,
                    fixed={(8, 3): WALL, (8, 4): WALL, (8, 5): WALL, (9, 5): WALL, (4, 2): N, (13, 6): N, (3, 7): N,
                           (6, 6): K, (11, 2): K, (14, 3): K}))
# 5: walls grow back; a fifth colour.
LEVELS.append(level(task=(4, 14, 3), gen=3, colours=5, walls1=rule(20, 1, 4), rect=(1, 16, 1, 8), fill=34,
                    fixed={(5, 2): WALL, (6, 2): WALL, (11, 7): WALL, (12, 7): WALL, (2, 4): N, (15, 5): N,
                           (8, 8): N, (7, 5): K, (10, 3): K, (4, 7): K}))
# 6: the bomb (tutorial: bomb (11, 1) onto (5, 2) beside two birds of colour 3).
LEVELS.append(level(task=(5, 0, 0), gen=3, rect=(1, 16, 1, 8), fill=28,
                    fixed={(11, 1): BOMB, (3, 2): 3, (4, 2): 3, (4, 3): WALL, (5, 3): WALL, (6, 3): WALL, (13, 6): WALL,
                           (2, 7): N, (14, 3): N, (8, 6): K, (12, 4): K},
                    cats=[cat(2, "cond_wall_and_bombs_less_then", 0, rnd=60, event=("event_drop_bonus", 1))],
                    reserve=area(3, 12, 1, 2)))
# 7: strong walls crack before they break.
LEVELS.append(level(task=(5, 0, 0), gen=3, colours=5, rect=(1, 16, 1, 8), fill=30,
                    fixed={(7, 4): WALL2, (8, 4): WALL2, (9, 4): WALL, (3, 3): WALL, (12, 6): WALL2, (6, 2): BOMB,
                           (11, 7): BOMB, (2, 6): N, (15, 2): N, (8, 7): N, (4, 5): K, (13, 3): K, (10, 1): K},
                    cats=[cat(2, "cond_wall_and_bombs_less_then", 0, rnd=60, event=("event_drop_bonus", 1))]))
# 8: bound birds (tutorial: bird (8, 2) onto (5, 2) frees the bound bird on (4, 2)).
LEVELS.append(level(task=(6, 0, 0), gen=3, colours=5, bounded=rule(15, 1, 3), rect=(1, 16, 1, 8), fill=30,
                    fixed={(3, 2): 4, (4, 2): 14, (8, 2): 4, (11, 6): 12, (6, 7): 15, (2, 5): N, (14, 4): K2,
                           (9, 5): K, (12, 2): K, (5, 5): K},
                    reserve=area(3, 9, 1, 3)))
# 9: the three-bird cat; more cats drop in.
LEVELS.append(level(task=(7, 3, 0), gen=3, colours=5, rect=(1, 16, 1, 8), fill=30,
                    fixed={(6, 4): 23, (12, 3): 22, (3, 2): N, (14, 7): N, (9, 6): K, (7, 1): K},
                    cats=[cat(2, "cond_less_then", 2, rnd=50), cat(3, "cond_less_then", 1, rnd=30)]))
# 10: fireworks.
LEVELS.append(level(task=(9, 1500, 0), gen=3, colours=5, rect=(1, 16, 1, 8), fill=32,
                    fixed={(4, 4): FIRE, (12, 5): FIRE, (2, 2): N, (15, 7): N, (8, 8): N, (7, 3): K, (10, 6): K,
                           (13, 2): K},
                    cats=[cat(2, "cond_fireworks_less_then", 0, rnd=40, event=("event_drop_bonus", 2))]))
# 11: caught cats drop keys.
LEVELS.append(level(task=(2, 40, 0), gen=3, colours=5, rect=(1, 16, 1, 8), fill=30,
                    fixed={(3, 3): N, (13, 6): N, (8, 2): N, (6, 6): K},
                    cats=[cat(2, "cond_nestlings_less_then_keys", 3, rnd=70, event=("event_drop_key", 0)),
                          cat(3, "cond_nestlings_less_then_keys", 3, rnd=40, event=("event_drop_key", 0))]))
# 12: crows never match: blast them.
LEVELS.append(level(task=(12, 0, 0), gen=3, colours=5, crows=rule(10, 1, 3), rect=(1, 16, 1, 8), fill=30,
                    fixed={(5, 3): CROW, (11, 5): CROW, (6, 6): BOMB, (10, 2): FIRE, (2, 7): N, (15, 2): N,
                           (8, 4): K, (13, 7): K},
                    cats=[cat(2, "cond_bombs_less_then", 0, rnd=40, event=("event_drop_bonus", 1))]))
# 13: bound birds come back every few turns.
LEVELS.append(level(task=(6, 0, 0), gen=3, colours=5, bounded=rule(30, 1, 5), rect=(1, 16, 1, 8), fill=32,
                    fixed={(4, 4): 11, (5, 6): 13, (12, 3): 15, (2, 2): N, (15, 6): K2, (9, 7): K, (7, 2): K,
                           (13, 8): K}))
# 14: the walking cat.
LEVELS.append(level(task=(7, 3, 0), gen=3, colours=5, rect=(1, 16, 1, 8), fill=30,
                    fixed={(8, 4): 24, (3, 6): 22, (13, 2): N, (2, 2): N, (15, 7): N, (6, 3): K, (10, 6): K},
                    cats=[cat(4, "cond_less_then", 2, rnd=40), cat(2, "cond_nestlings_less_then_keys", 3, rnd=60,
                                                                  event=("event_drop_key", 0))]))
# 15: chain lightning and a colour chain.
LEVELS.append(level(task=(11, 2, 1), gen=3, colours=5, rect=(1, 16, 1, 8), fill=32,
                    fixed={(7, 5): LIGHT, (12, 2): LIGHT, (3, 3): N, (14, 6): N, (9, 8): N, (5, 7): K, (10, 4): K,
                           (13, 1): K},
                    cats=[cat(2, "cond_chainlightnings_less_then", 0, rnd=40, event=("event_drop_bonus", 3))]))
# 16: walls and crows together.
LEVELS.append(level(task=(10, 45, 0), gen=3, colours=5, crows=rule(10, 1, 2), walls1=rule(15, 1, 4),
                    rect=(1, 16, 1, 8), fill=30,
                    fixed={(6, 3): WALL, (6, 4): WALL2, (11, 5): WALL, (4, 6): BOMB, (12, 2): FIRE, (2, 3): N,
                           (15, 5): N, (9, 7): K2, (8, 2): K, (3, 7): K, (13, 7): K, (14, 2): K},
                    cats=[cat(3, "cond_wall_and_bombs_less_then", 0, rnd=40, event=("event_drop_bonus", 1))]))
# 17: cats bring bonuses, but the task asks for none.
LEVELS.append(level(task=(8, 0, 0), gen=3, colours=5, rect=(1, 16, 1, 8), fill=32,
                    fixed={(4, 3): 22, (12, 6): 23, (2, 7): N, (15, 2): N, (8, 5): N, (6, 6): K, (10, 2): K,
                           (13, 4): K},
                    cats=[cat(2, "cond_less_then", 2, rnd=40, event=("event_drop_bonus", 4))]))
# 18: the jumping cat.
LEVELS.append(level(task=(7, 2, 0), gen=3, colours=5, rect=(1, 16, 1, 8), fill=30,
                    fixed={(9, 4): 25, (2, 2): N, (15, 7): N, (5, 7): K2, (7, 2): K, (12, 6): K, (4, 5): K,
                           (13, 3): K},
                    cats=[cat(5, "cond_less_then", 2, rnd=35), cat(2, "cond_nestlings_less_then_keys", 3, rnd=50,
                                                                  event=("event_drop_key", 0))]))
# 19: paint.
LEVELS.append(level(task=(9, 2500, 0), gen=3, colours=6, rect=(1, 16, 1, 8), fill=34,
                    fixed={(5, 4): PAINT, (11, 3): PAINT, (3, 7): N, (14, 2): N, (8, 8): N, (7, 6): K, (10, 5): K,
                           (2, 3): K},
                    cats=[cat(3, "cond_paints_less_then", 0, rnd=35, event=("event_drop_bonus", 4))]))
# 20: the four-bird cat.
LEVELS.append(level(task=(4, 18, 2), gen=3, colours=5, rect=(1, 16, 1, 8), fill=30,
                    fixed={(8, 4): 21, (4, 2): 22, (12, 6): 23, (2, 6): N, (15, 3): N, (10, 8): N, (6, 6): K,
                           (11, 2): K, (13, 7): K},
                    cats=[cat(1, "cond_less_then", 2, rnd=30, event=("event_drop_bonus", 1))]))
# 21: cages with three chains, against the clock.
LEVELS.append(level(task=(1, 420, 0), gen=3, colours=5, rect=(1, 16, 1, 8), fill=30,
                    fixed={(8, 4): K3, (3, 7): N, (4, 2): K, (12, 2): K, (13, 7): K, (6, 6): K},
                    cats=[cat(2, "cond_nestlings_less_then_keys", 3, rnd=60, event=("event_drop_key", 0))]))
# 22: a still board: nothing hatches unless you let it.
LEVELS.append(level(task=(3, 0, 0), gen=0, colours=5, rect=(1, 16, 1, 8), fill=70,
                    fixed={(2, 2): N, (15, 7): N, (8, 5): N, (5, 4): K, (11, 3): K, (12, 6): K}))
# 23: the boss (tutorial: the boss covers (14, 3) and (15, 3); the hamburger waits on (9, 6)).
LEVELS.append(level(mission="mission_boss_1", task=(9, 1200, 0), gen=3, colours=5, rect=(1, 16, 1, 8), fill=26,
                    boss=(14, 3, 2), fixed={(9, 6): BURGER},
                    cats=[cat(2, "cond_hamburgers_less_then", 0, rnd=70, event=("event_drop_bonus", 5),
                              music=("music_event_drop", 6, 20000))],
                    reserve=area(9, 16, 2, 7)))
# 24..30: everything so far, mixed, six colours from 26 on.
LEVELS.append(level(task=(7, 4, 0), gen=3, colours=5, walls1=rule(10, 1, 3), rect=(1, 16, 1, 8), fill=32,
                    fixed={(5, 5): 24, (11, 3): 23, (7, 2): WALL, (8, 7): WALL, (2, 3): N, (15, 6): K2, (9, 4): K,
                           (3, 7): K, (13, 8): K},
                    cats=[cat(2, "cond_less_then", 3, rnd=40), cat(2, "cond_wall_and_bombs_less_then", 0, rnd=30,
                                                                  event=("event_drop_bonus", 1))]))
LEVELS.append(level(task=(12, 0, 0), gen=3, colours=5, crows=rule(15, 1, 3), bounded=rule(15, 1, 3),
                    rect=(1, 16, 1, 8), fill=32,
                    fixed={(4, 4): CROW, (12, 5): CROW, (8, 2): 19, (6, 6): FIRE, (10, 3): BOMB, (2, 2): N,
                           (15, 7): N, (8, 8): N, (5, 2): K, (13, 3): K, (11, 7): K},
                    cats=[cat(3, "cond_fireworks_less_then", 0, rnd=40, event=("event_drop_bonus", 2))]))
LEVELS.append(level(task=(11, 3, 4), gen=3, colours=6, rect=(1, 16, 1, 8), holes=[(8, 4), (9, 4), (8, 5), (9, 5)],
                    fill=34,
                    fixed={(3, 3): N, (14, 6): N, (8, 8): K2, (6, 6): K, (11, 2): K, (4, 7): K, (12, 7): K},
                    cats=[cat(4, "cond_less_then", 2, rnd=35), cat(2, "cond_nestlings_less_then_keys", 4, rnd=50,
                                                                  event=("event_drop_key", 0))]))
LEVELS.append(level(task=(5, 0, 0), gen=3, colours=6, walls2=rule(10, 1, 3), rect=(1, 16, 1, 8), fill=30,
                    fixed={(6, 3): WALL2, (7, 3): WALL2, (10, 6): WALL2, (11, 6): WALL, (3, 5): BOMB, (13, 2): BOMB,
                           (2, 7): N, (15, 4): N, (8, 1): N, (5, 6): K, (9, 4): K, (12, 8): K},
                    cats=[cat(2, "cond_wall_and_bombs_less_then", 0, rnd=60, event=("event_drop_bonus", 1)),
                          cat(3, "cond_less_then", 1, rnd=30)]))
LEVELS.append(level(task=(10, 50, 0), gen=3, colours=6, rect=(1, 16, 1, 8), fill=34,
                    fixed={(7, 4): 25, (12, 2): 21, (4, 6): LIGHT, (2, 2): N, (15, 7): N, (9, 8): N, (5, 3): K,
                           (11, 5): K, (14, 4): K},
                    cats=[cat(5, "cond_less_then", 2, rnd=30), cat(2, "cond_chainlightnings_less_then", 0, rnd=40,
                                                                  event=("event_drop_bonus", 3))]))
LEVELS.append(level(task=(6, 0, 0), gen=3, colours=6, bounded=rule(25, 1, 5), rect=(1, 16, 1, 8), fill=34,
                    fixed={(3, 3): 16, (8, 5): 12, (13, 3): 14, (6, 7): 11, (2, 6): N, (15, 2): N, (10, 8): K2,
                           (5, 4): K, (11, 2): K, (12, 6): K, (8, 1): K}))
LEVELS.append(level(task=(9, 3000, 0), gen=4, colours=6, crows=rule(10, 1, 2), rect=(1, 16, 1, 8), fill=32,
                    fixed={(6, 4): PAINT, (10, 4): BOMB, (3, 6): N, (14, 3): N, (8, 7): K3, (5, 2): K, (12, 6): K,
                           (2, 3): K, (15, 7): K, (9, 2): K},
                    cats=[cat(2, "cond_less_then", 2, rnd=40, event=("event_drop_bonus", 4)),
                          cat(3, "cond_bombs_less_then", 0, rnd=30, event=("event_drop_bonus", 1))]))
# 31: gates (tutorial: one panel about the gates).
LEVELS.append(level(task=(2, 45, 0), gen=3, colours=6, rect=(1, 16, 1, 8), fill=30,
                    gates={(8, 3): 32, (8, 4): 42, (8, 5): 32, (8, 6): 42},
                    fixed={(3, 3): N, (13, 6): N, (5, 7): K, (11, 2): K}))
LEVELS.append(level(task=(7, 3, 0), gen=3, colours=6, rect=(1, 16, 1, 8), fill=32,
                    gates={(5, 4): 33, (11, 4): 43, (8, 7): 32},
                    fixed={(8, 3): 23, (3, 6): 22, (2, 2): N, (15, 7): N, (14, 2): K2, (6, 2): K, (10, 6): K, (4, 8): K,
                           (12, 8): K},
                    cats=[cat(2, "cond_less_then", 2, rnd=40), cat(4, "cond_less_then", 1, rnd=25)]))
LEVELS.append(level(task=(12, 0, 0), gen=3, colours=6, crows=rule(15, 1, 3), rect=(1, 16, 1, 8), fill=32,
                    gates={(4, 3): 31, (12, 6): 41},
                    fixed={(6, 5): CROW, (10, 3): CROW, (8, 6): FIRE, (3, 7): N, (14, 2): N, (9, 8): N, (5, 2): K,
                           (11, 7): K, (13, 4): K},
                    cats=[cat(2, "cond_fireworks_less_then", 0, rnd=40, event=("event_drop_bonus", 2))]))
LEVELS.append(level(task=(4, 20, 5), gen=3, colours=6, walls1=rule(15, 1, 4), rect=(1, 16, 1, 8), fill=32,
                    gates={(7, 2): 34, (9, 7): 44},
                    fixed={(4, 4): WALL, (12, 4): WALL2, (6, 6): BOMB, (2, 2): N, (15, 6): N, (8, 4): N, (5, 7): K,
                           (11, 2): K, (13, 7): K},
                    cats=[cat(3, "cond_wall_and_bombs_less_then", 0, rnd=40, event=("event_drop_bonus", 1))]))
LEVELS.append(level(task=(10, 50, 0), gen=4, colours=6, bounded=rule(15, 1, 3), rect=(1, 16, 1, 8), fill=34,
                    gates={(6, 3): 32, (10, 6): 42},
                    fixed={(8, 5): 24, (3, 6): 13, (2, 2): N, (15, 3): N, (12, 8): K2, (5, 5): K, (11, 3): K, (7, 8): K,
                           (14, 6): K},
                    cats=[cat(5, "cond_less_then", 1, rnd=30), cat(2, "cond_nestlings_less_then_keys", 4, rnd=50,
                                                                  event=("event_drop_key", 0))]))
# 36: one-way cells (tutorial: the arrows of column 2).
LEVELS.append(level(task=(2, 40, 0), gen=3, colours=6, rect=(1, 16, 1, 8), fill=30,
                    arrows={(2, 2): 23, (2, 4): 23, (2, 6): 21, (2, 8): 22},
                    fixed={(4, 5): N, (13, 3): N, (9, 7): N, (7, 2): K, (11, 6): K, (14, 8): K},
                    reserve=area(1, 3, 1, 8)))
LEVELS.append(level(task=(11, 3, 2), gen=3, colours=6, rect=(1, 16, 1, 8), fill=32,
                    arrows={(8, 3): 22, (8, 6): 24},
                    gates={(12, 4): 33},
                    fixed={(5, 4): LIGHT, (2, 7): N, (15, 2): N, (10, 8): K2, (6, 7): K, (12, 2): K, (3, 3): K,
                           (14, 6): K},
                    cats=[cat(2, "cond_less_then", 2, rnd=35, event=("event_drop_bonus", 3))]))
LEVELS.append(level(task=(8, 0, 0), gen=3, colours=6, walls1=rule(10, 1, 3), rect=(1, 16, 1, 8), fill=34,
                    arrows={(5, 5): 23, (11, 4): 21},
                    fixed={(8, 4): 21, (3, 3): 22, (7, 2): WALL, (2, 7): N, (15, 3): N, (9, 8): N, (5, 7): K,
                           (12, 6): K, (13, 2): K}))
# 39: the boss again, stronger.
LEVELS.append(level(mission="mission_boss_1", task=(7, 3, 0), gen=3, colours=6, rect=(1, 16, 1, 8), fill=30,
                    boss=(8, 2, 4), fixed={(4, 6): BURGER, (13, 6): BURGER, (3, 3): 22},
                    cats=[cat(2, "cond_hamburgers_less_then", 0, rnd=70, event=("event_drop_bonus", 5)),
                          cat(3, "cond_less_then", 2, rnd=30)],
                    reserve=area(7, 10, 1, 3)))
# 40..54: the hard half.
LEVELS.append(level(task=(9, 3500, 0), gen=4, colours=6, crows=rule(10, 1, 2), walls1=rule(10, 1, 3),
                    rect=(1, 16, 1, 8), fill=32,
                    fixed={(6, 4): BOMB, (10, 5): FIRE, (8, 2): WALL2, (3, 3): N, (14, 6): N, (8, 8): N, (5, 7): K,
                           (11, 2): K, (13, 3): K},
                    cats=[cat(2, "cond_bombs_less_then", 0, rnd=35, event=("event_drop_bonus", 1)),
                          cat(4, "cond_less_then", 2, rnd=30)]))
LEVELS.append(level(task=(6, 0, 0), gen=4, colours=6, bounded=rule(30, 2, 6), rect=(1, 16, 1, 8), fill=34,
                    gates={(8, 4): 32, (8, 5): 42},
                    fixed={(4, 3): 15, (12, 6): 11, (6, 7): 14, (2, 2): N, (15, 7): N, (11, 2): K2, (5, 5): K,
                           (13, 4): K, (3, 7): K, (10, 8): K}))
LEVELS.append(level(task=(7, 4, 0), gen=3, colours=6, rect=(1, 16, 1, 8), fill=32,
                    fixed={(5, 3): 21, (11, 5): 25, (8, 7): 23, (2, 6): N, (15, 2): N, (13, 8): N, (7, 5): K, (10, 2): K,
                           (4, 8): K},
                    cats=[cat(2, "cond_less_then", 3, rnd=40), cat(4, "cond_less_then", 2, rnd=30),
                          cat(2, "cond_nestlings_less_then_keys", 3, rnd=50, event=("event_drop_key", 0))]))
LEVELS.append(level(task=(5, 0, 0), gen=3, colours=6, walls1=rule(20, 1, 4), walls2=rule(10, 1, 2),
                    rect=(1, 16, 1, 8), fill=30,
                    arrows={(4, 4): 22, (12, 5): 24},
                    fixed={(7, 3): WALL2, (8, 3): WALL2, (9, 6): WALL, (6, 6): BOMB, (11, 2): BOMB, (2, 2): N,
                           (15, 7): N, (8, 8): K3, (5, 7): K, (10, 4): K, (13, 2): K, (3, 6): K, (14, 4): K},
                    cats=[cat(3, "cond_wall_and_bombs_less_then", 0, rnd=50, event=("event_drop_bonus", 1))]))
LEVELS.append(level(task=(12, 0, 0), gen=4, colours=6, crows=rule(20, 1, 4), rect=(1, 16, 1, 8), fill=32,
                    gates={(6, 2): 33, (11, 7): 43},
                    fixed={(4, 5): CROW, (9, 3): CROW, (13, 6): CROW, (7, 6): LIGHT, (12, 3): FIRE, (2, 2): N,
                           (15, 7): N, (8, 8): N, (5, 3): K, (10, 5): K, (14, 2): K},
                    cats=[cat(2, "cond_fireworks_less_then", 0, rnd=40, event=("event_drop_bonus", 2)),
                          cat(3, "cond_chainlightnings_less_then", 0, rnd=30, event=("event_drop_bonus", 3))]))
LEVELS.append(level(task=(11, 3, 6), gen=4, colours=6, rect=(1, 16, 1, 8), holes=[(8, 1), (9, 1), (8, 8), (9, 8)],
                    fill=34,
                    fixed={(4, 4): PAINT, (3, 2): N, (14, 7): N, (8, 5): K2, (6, 7): K, (11, 3): K, (13, 2): K,
                           (2, 7): K},
                    cats=[cat(5, "cond_less_then", 2, rnd=35), cat(2, "cond_paints_less_then", 0, rnd=30,
                                                                  event=("event_drop_bonus", 4))]))
LEVELS.append(level(task=(1, 480, 0), gen=4, colours=6, rect=(1, 16, 1, 8), fill=32,
                    gates={(5, 5): 32, (12, 4): 42},
                    fixed={(8, 3): 24, (2, 2): N, (15, 7): N, (8, 7): K2, (5, 2): K, (11, 6): K, (13, 2): K,
                           (3, 6): K},
                    cats=[cat(2, "cond_nestlings_less_then_keys", 4, rnd=60, event=("event_drop_key", 0)),
                          cat(4, "cond_less_then", 2, rnd=30)]))
LEVELS.append(level(task=(10, 55, 0), gen=4, colours=6, walls1=rule(15, 1, 4), crows=rule(10, 1, 2),
                    rect=(1, 16, 1, 8), fill=34,
                    fixed={(6, 4): WALL, (10, 4): WALL2, (8, 6): BOMB, (4, 2): FIRE, (2, 7): N, (15, 3): N, (12, 8): N,
                           (5, 6): K, (11, 2): K, (14, 6): K},
                    cats=[cat(2, "cond_wall_and_bombs_less_then", 0, rnd=40, event=("event_drop_bonus", 1)),
                          cat(3, "cond_less_then", 2, rnd=30)]))
LEVELS.append(level(task=(4, 22, 1), gen=4, colours=6, bounded=rule(20, 1, 4), rect=(1, 16, 1, 8), fill=34,
                    arrows={(6, 3): 22, (10, 6): 24},
                    fixed={(8, 4): 21, (3, 5): 12, (2, 2): N, (15, 6): N, (9, 8): K2, (5, 7): K, (12, 2): K,
                           (13, 7): K, (4, 3): K},
                    cats=[cat(1, "cond_less_then", 2, rnd=30, event=("event_drop_bonus", 3))]))
LEVELS.append(level(task=(7, 5, 0), gen=4, colours=6, rect=(1, 16, 1, 8), fill=32,
                    gates={(8, 2): 31, (8, 7): 41},
                    fixed={(5, 4): 25, (11, 4): 25, (3, 7): N, (14, 2): N, (8, 5): N, (6, 2): K, (10, 6): K, (13, 7): K},
                    cats=[cat(5, "cond_less_then", 3, rnd=40), cat(2, "cond_less_then", 3, rnd=40),
                          cat(3, "cond_nestlings_less_then_keys", 3, rnd=50, event=("event_drop_key", 0))]))
LEVELS.append(level(task=(9, 4000, 0), gen=4, colours=6, crows=rule(15, 1, 3), bounded=rule(15, 1, 3),
                    rect=(1, 16, 1, 8), fill=34,
                    fixed={(6, 5): BOMB, (10, 3): LIGHT, (12, 6): PAINT, (2, 3): N, (15, 6): N, (8, 8): K3, (4, 7): K,
                           (9, 5): K, (13, 2): K, (7, 2): K, (14, 8): K},
                    cats=[cat(2, "cond_bombs_less_then", 0, rnd=35, event=("event_drop_bonus", 1)),
                          cat(4, "cond_less_then", 2, rnd=30)]))
LEVELS.append(level(task=(6, 0, 0), gen=4, colours=6, bounded=rule(30, 2, 6), walls1=rule(10, 1, 3),
                    rect=(1, 16, 1, 8), fill=34,
                    gates={(4, 4): 33, (12, 5): 43},
                    fixed={(7, 3): 16, (9, 6): 13, (6, 6): WALL, (2, 7): N, (15, 2): N, (10, 8): K2, (5, 2): K,
                           (11, 3): K, (13, 7): K, (3, 5): K}))
LEVELS.append(level(task=(12, 0, 0), gen=4, colours=6, crows=rule(20, 2, 5), rect=(1, 16, 1, 8), fill=32,
                    arrows={(8, 3): 23, (8, 6): 21},
                    fixed={(4, 4): CROW, (12, 4): CROW, (6, 7): 19, (5, 2): BOMB, (11, 6): FIRE, (2, 2): N, (15, 7): N,
                           (9, 8): N, (3, 6): K, (13, 2): K, (10, 4): K},
                    cats=[cat(2, "cond_bombs_less_then", 0, rnd=40, event=("event_drop_bonus", 1)),
                          cat(3, "cond_fireworks_less_then", 0, rnd=30, event=("event_drop_bonus", 2))]))
LEVELS.append(level(task=(2, 55, 0), gen=4, colours=6, walls2=rule(10, 1, 3), rect=(1, 16, 1, 8), fill=34,
                    gates={(5, 3): 32, (11, 6): 42},
                    fixed={(8, 4): 23, (3, 6): 24, (7, 7): WALL2, (2, 2): N, (15, 3): N, (13, 8): K3, (5, 6): K,
                           (10, 2): K, (12, 5): K, (4, 8): K, (14, 6): K},
                    cats=[cat(2, "cond_less_then", 3, rnd=40), cat(2, "cond_nestlings_less_then_keys", 4, rnd=50,
                                                                  event=("event_drop_key", 0))]))
LEVELS.append(level(task=(10, 60, 0), gen=4, colours=6, crows=rule(10, 1, 3), bounded=rule(15, 1, 3),
                    walls1=rule(15, 1, 3), rect=(1, 16, 1, 8), fill=34,
                    gates={(8, 3): 33},
                    arrows={(4, 6): 22},
                    fixed={(6, 4): 21, (11, 5): 25, (9, 7): LIGHT, (2, 2): N, (15, 7): N, (8, 8): N, (5, 2): K,
                           (13, 3): K, (3, 7): K},
                    cats=[cat(4, "cond_less_then", 3, rnd=35), cat(2, "cond_chainlightnings_less_then", 0, rnd=30,
                                                                  event=("event_drop_bonus", 3))]))
# 55: the last level: the boss, with everything against you.
LEVELS.append(level(mission="mission_boss_1", task=(9, 5000, 0), gen=4, colours=6, crows=rule(10, 1, 2),
                    walls1=rule(10, 1, 3), rect=(1, 16, 1, 8), fill=30,
                    boss=(8, 4, 6), fixed={(3, 6): BURGER, (13, 3): BURGER, (5, 2): 22, (12, 7): 24, (4, 4): BOMB},
                    cats=[cat(2, "cond_hamburgers_less_then", 0, rnd=80, event=("event_drop_bonus", 5),
                              music=("music_event_drop", 6, 20000)),
                          cat(3, "cond_less_then", 3, rnd=35), cat(5, "cond_less_then", 1, rnd=25)],
                    reserve=area(7, 10, 3, 5)))

assert len(LEVELS) == 56, len(LEVELS)


def colours_text(n):
    weights = [10] * n + [0] * (8 - n)
    return ",".join(str(w) for w in weights)


def write_level(i, lv):
    rng = random.Random(1000 + i)
    grid = [[0] * 18 for _ in range(18)]
    objs = [[0] * 18 for _ in range(18)]
    cells = cells_of(lv["rect"]) - set(lv["holes"])
    for (x, y) in cells:
        grid[x][y] = 1
    for (x, y), code in list(lv["arrows"].items()) + list(lv["gates"].items()):
        assert (x, y) in cells, (i, x, y)
        grid[x][y] = code
    for (x, y), code in lv["fixed"].items():
        assert (x, y) in cells, (i, x, y, code)
        assert (x, y) not in lv["arrows"] and (x, y) not in lv["gates"], (i, x, y)
        objs[x][y] = code
    if lv["boss"]:
        bx, by, _ = lv["boss"]
        assert (bx, by) in cells and (bx + 1, by) in cells
    blocked = set(lv["fixed"]) | set(lv["reserve"]) | set(lv["arrows"]) | set(lv["gates"])
    # Random birds beside a cat could catch it before the player has done anything.
    for (x, y), code in lv["fixed"].items():
        if 21 <= code <= 25:
            blocked |= {(x, y - 1), (x + 1, y), (x, y + 1), (x - 1, y)}
    if lv["boss"]:
        bx, by, _ = lv["boss"]
        blocked |= {(bx, by), (bx + 1, by)}
    free = sorted(cells - blocked)
    rng.shuffle(free)
    for (x, y) in free[: lv["fill"]]:
        objs[x][y] = 99
    task = lv["task"]
    out = ['<?xml version="1.0" encoding="utf-8"?>', "<level>", "  <settings>",
           '    <Mission name="%s"/>' % lv["mission"],
           '    <Task Index="%d" Value="%d" AdditionalValue="%d"/>' % task, "    <Music>"]
    first = i % 6 + 1
    second = (i + 3) % 6 + 1
    out.append('      <music_1 index="%d" duration="%d"/>' % (first, 150 + (i % 4) * 15))
    out.append('      <music_2 index="%d" duration="%d"/>' % (second, 120 + (i % 3) * 20))
    out.append("    </Music>")
    out.append('    <Birds GenerateCount="%d" Kinds="%s"/>' % (lv["gen"], colours_text(lv["colours"])))
    for name, key in (("BoundedBirds", "bounded"), ("Crows", "crows"), ("Walls_1", "walls1"), ("Walls_2", "walls2")):
        out.append('    <%s Probability="%d" MaxAtOneTime="%d" MaxAtLevel="%d"/>' % ((name,) + lv[key]))
    if lv["boss"]:
        out.append('    <Boss Kind="1" X="%d" Y="%d" Health="%d"/>' % lv["boss"])
    else:
        out.append('    <Boss Kind="0" X="1" Y="1" Health="1"/>')
    if lv["cats"]:
        out.append("    <Cats>")
        for c in lv["cats"]:
            out.append('      <cat Kind="%d" Count="%d" Shadow="%s" Infinite="%s" Random="%d">' % (
                c["kind"], c["count"], "yes" if c["shadow"] else "no", "yes" if c["infinite"] else "no", c["rnd"]))
            out.append('        <Pos X="%d" Y="%d"/>' % c["pos"])
            out.append('        <Conditions Name="%s" Value="%d"/>' % (c["cond"], c["value"]))
            out.append('        <Event Name="%s" Value="%d"/>' % c["event"])
            if c["music"]:
                out.append('        <MusicEvent Name="%s" Index="%d" Time="%d"/>' % c["music"])
            out.append("      </cat>")
        out.append("    </Cats>")
    else:
        out.append("    <Cats/>")
    out.append("  </settings>")
    for section, prefix, layer in (("map", "m", grid), ("objects", "b", objs)):
        out.append("  <%s>" % section)
        for y in range(18):
            out.append('    <%s%d Value="%s"/>' % (prefix, y, " ".join("%d" % layer[x][y] for x in range(18))))
        out.append("  </%s>" % section)
    out.append("</level>")
    with open(os.path.join(OUT, "level_%02d.xml" % (i + 1)), "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for i, lv in enumerate(LEVELS):
        write_level(i, lv)
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<levels>"]
    for i in range(56):
        x, y = map_coord(i)
        lines.append('  <Level Location="%d" FileName="level_%02d" map_x="%d" map_y="%d"/>' % (location(i), i + 1, x, y))
    lines.append("</levels>")
    with open(os.path.join(OUT, "Levels.xml"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    sys.exit(main())
