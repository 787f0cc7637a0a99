#!/usr/bin/env python3
"""Writes rinkduel/data/arena.iv, the hall the game is played in.

The arena is an Open Inventor ASCII scene.  Most of it is repetitive
geometry (a finely divided ice sheet so that the hall's spot lights make
pools of light on it, markings, boards, glass, stands full of spectators),
which is why it is generated; the named nodes and engines that the player's
program drives are written out by hand below, with comments.

    tools/make-arena.py            # rewrites rinkduel/data/arena.iv
    tools/make-arena.py -o FILE    # writes elsewhere

Coordinates are the scene's: x across the rink (side boards at x = -60 and
+60), y up, z along it (end boards with the goal mouths at z = -90 and
+90; z is minus the simulation's y).  Player 0 defends the goal at z = +90
and looks toward -z.
"""

import argparse
import math
import os
import random

HALF_WIDTH = 60.0       # side boards
HALF_LENGTH = 90.0      # end boards
CORNER = 146.0          # corner boards on |x| + |z| = 146
GOAL_HALF = 9.6         # half width of a goal mouth
BOARD_HEIGHT = 4.0
GLASS_TOP = 11.0
ICE_STEP = 5.0

# Pillar centres, scene coordinates (x, z); the simulation's table with
# z = -y.
PILLARS = [(0, 80), (0, -80), (-30, 65), (30, 65), (30, -65), (-30, -65),
           (-30, 25), (30, 25), (30, -25), (-30, -25), (0, 0)]

RED = (0.78, 0.06, 0.08)
BLUE = (0.06, 0.22, 0.66)

out = []


def emit(text=""):
    out.append(text)


def f(v):
    s = "%.4f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def vec(*vs):
    return " ".join(f(v) for v in vs)


def material(diffuse, specular=(0, 0, 0), shininess=0.2, ambient=None,
             emissive=None, transparency=0, indent="  "):
    amb = ambient if ambient is not None else tuple(0.6 * c for c in diffuse)
    emit(indent + "Material {")
    emit(indent + "  ambientColor " + vec(*amb))
    emit(indent + "  diffuseColor " + vec(*diffuse))
    emit(indent + "  specularColor " + vec(*specular))
    if emissive:
        emit(indent + "  emissiveColor " + vec(*emissive))
    emit(indent + "  shininess " + f(shininess))
    if transparency:
        emit(indent + "  transparency " + f(transparency))
    emit(indent + "}")


def points_block(points, indent):
    emit(indent + "Coordinate3 { point [")
    line = []
    for i, p in enumerate(points):
        line.append(vec(*p))
        if len(line) == 4 or i == len(points) - 1:
            emit(indent + "  " + ", ".join(line) + ("," if i < len(points) - 1 else ""))
            line = []
    emit(indent + "] }")


# While a batch is open, flat pieces are gathered into one face set (one
# shape draws much faster than many small ones) instead of being written
# one by one.
_batch = None


def begin_batch():
    global _batch
    _batch = ([], [])


def end_batch(indent):
    global _batch
    faces, normals = _batch
    _batch = None
    if not faces:
        return
    points_block([p for face in faces for p in face], indent)
    emit(indent + "Normal { vector [ %s ] }" % ", ".join(vec(*n) for n in normals))
    emit(indent + "NormalBinding { value PER_FACE }")
    emit(indent + "FaceSet { numVertices [ %s ] }" % ", ".join("4" for _ in faces))


def quad_mesh(points, columns, rows, indent="  ", normal=None):
    """A QuadMesh of rows x columns points, row by row."""
    if _batch is not None and normal is not None:
        faces, normals = _batch
        for j in range(rows - 1):
            for i in range(columns - 1):
                a, b = j * columns + i, (j + 1) * columns + i
                faces.append([points[a], points[a + 1], points[b + 1], points[b]])
                normals.append(normal)
        return
    points_block(points, indent)
    if normal:
        emit(indent + "Normal { vector " + vec(*normal) + " }")
        emit(indent + "NormalBinding { value OVERALL }")
    emit(indent + "QuadMesh { verticesPerColumn %d verticesPerRow %d }" % (rows, columns))


def strip(x0, z0, x1, z1, width, y, pieces, indent="  "):
    """A flat band on the ice from (x0, z0) to (x1, z1), cut into pieces
    along its length so that the lights fall on it as on the ice."""
    dx, dz = x1 - x0, z1 - z0
    length = math.hypot(dx, dz)
    nx, nz = -dz / length * width / 2, dx / length * width / 2
    pts = []
    for side in (-1, 1):
        for i in range(pieces + 1):
            t = i / pieces
            pts.append((x0 + dx * t + side * nx, y, z0 + dz * t + side * nz))
    quad_mesh(pts, pieces + 1, 2, indent, normal=(0, 1, 0))


def ring(cx, cz, r_in, r_out, y, start=0.0, end=2 * math.pi, segments=48, indent="  "):
    """A flat ring (or an arc of one) on the ice."""
    pts = []
    for r in (r_in, r_out):
        for i in range(segments + 1):
            a = start + (end - start) * i / segments
            pts.append((cx + r * math.cos(a), y, cz + r * math.sin(a)))
    quad_mesh(pts, segments + 1, 2, indent, normal=(0, 1, 0))


def disc(cx, cz, r, y, start=0.0, end=2 * math.pi, segments=32, indent="  "):
    ring(cx, cz, 0.0001, r, y, start, end, segments, indent)


def board_outline():
    """The inside line of the boards, as segments (x0, z0, x1, z1) that leave
    the goal mouths open, each with its inward normal."""
    w, l, c, g = HALF_WIDTH, HALF_LENGTH, CORNER, GOAL_HALF
    cz = c - w          # where a corner board meets a side board (86)
    cx = c - l          # where a corner board meets an end board (56)
    path = [(g, -l), (cx, -l), (w, -cz), (w, cz), (cx, l), (g, l)]
    segments = []
    for half in (path, [(-x, -z) for x, z in path]):
        for (x0, z0), (x1, z1) in zip(half, half[1:]):
            segments.append((x0, z0, x1, z1))
    return segments


def inward(x0, z0, x1, z1):
    dx, dz = x1 - x0, z1 - z0
    length = math.hypot(dx, dz)
    n = (-dz / length, dx / length)
    # Inward is toward the centre.
    mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
    if n[0] * -mx + n[1] * -mz < 0:
        n = (-n[0], -n[1])
    return n


def wall(x0, z0, x1, z1, y0, y1, step=6.0, indent="  ", offset=0.0):
    """An upright face from (x0, z0) to (x1, z1), from y0 to y1, facing the
    rink, cut every step units so that the lights fall on it evenly."""
    n = inward(x0, z0, x1, z1)
    length = math.hypot(x1 - x0, z1 - z0)
    pieces = max(1, int(math.ceil(length / step)))
    pts = []
    for y in (y0, y1):
        for i in range(pieces + 1):
            t = i / pieces
            pts.append((x0 + (x1 - x0) * t + n[0] * offset, y,
                        z0 + (z1 - z0) * t + n[1] * offset))
    quad_mesh(pts, pieces + 1, 2, indent, normal=(n[0], 0, n[1]))


def cap(x0, z0, x1, z1, y, depth, indent="  "):
    """The flat top of a board, from its inside line outward."""
    n = inward(x0, z0, x1, z1)
    pts = [(x0, y, z0), (x1, y, z1),
           (x0 - n[0] * depth, y, z0 - n[1] * depth), (x1 - n[0] * depth, y, z1 - n[1] * depth)]
    quad_mesh(pts, 2, 2, indent, normal=(0, 1, 0))


def shadow_matrix(direction, y=0.04):
    """Flattens geometry onto the plane at height y along a light's
    direction: (x, h, z) goes to (x - h dx/dy, y, z - h dz/dy).  Row-vector
    convention, as the toolkit's matrices are written."""
    dx, dy, dz = direction
    return [[1, 0, 0, 0],
            [-dx / dy, 0, -dz / dy, 0],
            [0, 0, 1, 0],
            [0, y, 0, 1]]


def matrix_transform(m, indent):
    rows = "   ".join(vec(*r) for r in m)
    emit(indent + "MatrixTransform { matrix " + rows + " }")


def rotate_y(v, angle):
    x, y, z = v
    c, s = math.cos(angle), math.sin(angle)
    return (x * c + z * s, y, -x * s + z * c)


# Each player's light comes from high behind that player, a little from
# the left, so that the puck and the pillars throw their shadows away from
# the viewer.
PLAYER_LIGHT = [(0.25, -1.0, -0.55), (-0.25, -1.0, 0.55)]


def header():
    emit("#Inventor V2.1 ascii")
    emit()
    emit("# The arena of rinkduel, generated by tools/make-arena.py: an ice rink")
    emit("# under the lights of its hall, with boards, glass, goals and stands, the")
    emit("# puck, the eleven pillars and the animations of goals and of the end of")
    emit("# a game.  The player's program finds its nodes and engines by name.")
    emit()


def hall_lights():
    emit("  # The hall: a dim light from the roof and banks of spot lights that")
    emit("  # make pools of light on the ice.")
    emit("  Environment { ambientIntensity 0.62 ambientColor 0.88 0.92 1 }")
    emit("  DirectionalLight { direction 0.1 -1 -0.15 intensity 0.28 color 0.92 0.95 1 }")
    for x, z in [(-27, -52), (27, -52), (-27, 8), (27, 8), (0, 62)]:
        emit("  SpotLight { location %s direction 0 -1 0 cutOffAngle 0.9 dropOffRate 0.18"
             " intensity 0.38 color 1 0.98 0.93 }" % vec(x, 62, z))
    emit()


def ice():
    emit("  # The ice sheet, divided finely so that the lights make pools on it.")
    emit("  Separator {")
    emit("    ShapeHints { vertexOrdering UNKNOWN_ORDERING shapeType UNKNOWN_SHAPE_TYPE }")
    material((0.86, 0.91, 0.96), specular=(0.6, 0.62, 0.66), shininess=0.3,
             ambient=(0.78, 0.83, 0.9), indent="    ")
    cols = int(2 * HALF_WIDTH / ICE_STEP) + 1
    rows = int(2 * HALF_LENGTH / ICE_STEP) + 1
    pts = []
    for j in range(rows):
        z = HALF_LENGTH - j * ICE_STEP
        for i in range(cols):
            x = -HALF_WIDTH + i * ICE_STEP
            pts.append((x, 0, z))
    quad_mesh(pts, cols, rows, "    ", normal=(0, 1, 0))
    # The goal pockets' floors behind the mouths.
    for zs in (-1, 1):
        z0, z1 = zs * HALF_LENGTH, zs * (HALF_LENGTH + 7.5)
        quad_mesh([(-GOAL_HALF, 0, z0), (GOAL_HALF, 0, z0), (-GOAL_HALF, 0, z1), (GOAL_HALF, 0, z1)],
                  2, 2, "    ", normal=(0, 1, 0))
    emit("  }")
    emit()


def markings():
    y = 0.03
    emit("  # Markings under the surface of the ice.")
    emit("  Separator {")
    emit("    ShapeHints { vertexOrdering UNKNOWN_ORDERING shapeType UNKNOWN_SHAPE_TYPE }")
    emit("    Separator {")
    material(RED, specular=(0.3, 0.3, 0.3), shininess=0.35, indent="      ")
    begin_batch()
    strip(-HALF_WIDTH, 0, HALF_WIDTH, 0, 1.4, y, 24, "      ")           # centre line
    for cx, cz in [(-30, 65), (30, 65), (-30, -65), (30, -65)]:     # face-off circles
        ring(cx, cz, 10.3, 10.9, y, indent="      ")
        for side in (-1, 1):                                          # hash marks
            for dz in (-1.6, 1.6):
                strip(cx + side * 10.9, cz + dz, cx + side * 12.8, cz + dz, 0.35, y, 1, "      ")
    for zs in (-1, 1):                                                # crease outlines
        ring(0, zs * HALF_LENGTH, 8.0, 8.4, y + 0.002,
             math.pi if zs > 0 else 0, 2 * math.pi if zs > 0 else math.pi, 24, "      ")
    end_batch("      ")
    emit("    }")
    emit("    Separator {")
    material(BLUE, specular=(0.3, 0.3, 0.3), shininess=0.35, indent="      ")
    begin_batch()
    for z in (-30, 30):                                               # blue lines
        strip(-HALF_WIDTH, z, HALF_WIDTH, z, 1.8, y, 24, "      ")
    ring(0, 0, 14.4, 15.0, y, indent="      ")                        # centre circle
    end_batch("      ")
    emit("    }")
    emit("    Separator {")
    material((0.55, 0.78, 0.95), specular=(0.3, 0.3, 0.35), shininess=0.35, indent="      ")
    begin_batch()
    for zs in (-1, 1):                                                # goal creases
        disc(0, zs * HALF_LENGTH, 8.0, y - 0.005,
             math.pi if zs > 0 else 0, 2 * math.pi if zs > 0 else math.pi, 24, "      ")
    end_batch("      ")
    emit("    }")
    emit("    # The hatches the pillars rise from.")
    emit("    Separator {")
    material((0.55, 0.6, 0.66), specular=(0.8, 0.8, 0.8), shininess=0.7, indent="      ")
    begin_batch()
    for x, z in PILLARS:
        ring(x, z, 2.05, 2.6, y + 0.004, segments=24, indent="      ")
    end_batch("      ")
    material((0.62, 0.12, 0.1), specular=(0.4, 0.4, 0.4), shininess=0.5, indent="      ")
    begin_batch()
    for x, z in PILLARS:
        disc(x, z, 2.05, y + 0.004, segments=24, indent="      ")
    end_batch("      ")
    emit("    }")
    emit("  }")
    emit()


ADS = [
    # (segment index, text, panel colour, text colour)
    (0, "RINKDUEL", (0.08, 0.2, 0.55), (1, 1, 1)),
    (9, "INVENTORIUM", (0.75, 0.08, 0.08), (1, 1, 1)),
    (2, "COIN 3D", (0.1, 0.45, 0.2), (1, 1, 1)),
    (7, "PUCK CO", (0.95, 0.75, 0.1), (0.1, 0.1, 0.2)),
    (4, "ICE TIME", (0.75, 0.08, 0.08), (1, 1, 1)),
    (5, "RINKDUEL", (0.08, 0.2, 0.55), (1, 1, 1)),
]


def boards():
    segments = board_outline()
    emit("  # The boards: a yellow kick plate, white boards with advertising,")
    emit("  # a blue cap; glass above them on posts.")
    emit("  Separator {")
    emit("    ShapeHints { vertexOrdering UNKNOWN_ORDERING shapeType UNKNOWN_SHAPE_TYPE }")
    emit("    Separator {")
    material((0.95, 0.78, 0.1), specular=(0.3, 0.3, 0.2), shininess=0.3, indent="      ")
    begin_batch()
    for s in segments:
        wall(*s, 0, 0.7, indent="      ")
    end_batch("      ")
    material((0.93, 0.94, 0.95), specular=(0.25, 0.25, 0.25), shininess=0.3, indent="      ")
    begin_batch()
    for s in segments:
        wall(*s, 0.7, BOARD_HEIGHT, indent="      ")
    # The pockets of the goals: their side boards.
    for zs in (-1, 1):
        for xs in (-1, 1):
            x = xs * GOAL_HALF
            z0, z1 = zs * HALF_LENGTH, zs * (HALF_LENGTH + 7.5)
            wall(x, z1, x, z0, 0, BOARD_HEIGHT, indent="      ")
    end_batch("      ")
    material((0.08, 0.16, 0.5), specular=(0.4, 0.4, 0.5), shininess=0.5, indent="      ")
    begin_batch()
    for s in segments:
        cap(*s, BOARD_HEIGHT, 1.6, indent="      ")
    end_batch("      ")
    emit("    }")
    emit("    # Advertising on the boards.")
    for index, text, colour, ink in ADS:
        x0, z0, x1, z1 = segments[index]
        n = inward(x0, z0, x1, z1)
        mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
        length = math.hypot(x1 - x0, z1 - z0)
        half = min(14.0, length / 2 - 1.5)
        dx, dz = (x1 - x0) / length, (z1 - z0) / length
        emit("    Separator {")
        material(colour, specular=(0.3, 0.3, 0.3), shininess=0.4, indent="      ")
        wall(mx - dx * half, mz - dz * half, mx + dx * half, mz + dz * half, 1.0, 3.6,
             indent="      ", offset=0.05)
        material(ink, emissive=tuple(0.35 * c for c in ink), indent="      ")
        angle = math.atan2(n[0], n[1])
        emit("      Translation { translation %s }" % vec(mx + n[0] * 0.1, 1.45, mz + n[1] * 0.1))
        emit("      RotationXYZ { axis Y angle %s }" % f(angle))
        emit("      Font { name \"Helvetica:Bold\" size 2.0 }")
        emit("      Text3 { string \"%s\" justification CENTER parts FRONT }" % text)
        emit("    }")
    emit("    # Glass.")
    emit("    Separator {")
    material((0.6, 0.63, 0.66), specular=(0.8, 0.8, 0.8), shininess=0.6, indent="      ")
    for x0, z0, x1, z1 in segments:
        length = math.hypot(x1 - x0, z1 - z0)
        posts = max(1, int(round(length / 12)))
        n = inward(x0, z0, x1, z1)
        for i in range(posts + 1):
            t = i / posts
            x, z = x0 + (x1 - x0) * t - n[0] * 0.6, z0 + (z1 - z0) * t - n[1] * 0.6
            emit("      Separator { Translation { translation %s } Cube { width 0.35 height %s depth 0.35 } }"
                 % (vec(x, (BOARD_HEIGHT + GLASS_TOP) / 2, z), f(GLASS_TOP - BOARD_HEIGHT)))
    material((0.75, 0.88, 0.95), specular=(0.9, 0.9, 0.9), shininess=0.9, transparency=0.86,
             indent="      ")
    for x0, z0, x1, z1 in segments:
        n = inward(x0, z0, x1, z1)
        emit("      Separator {")
        wall(x0 - n[0] * 0.6, z0 - n[1] * 0.6, x1 - n[0] * 0.6, z1 - n[1] * 0.6,
             BOARD_HEIGHT, GLASS_TOP, step=12, indent="        ")
        emit("      }")
    emit("    }")
    emit("  }")
    emit()


def goal_frame(zs, indent, roof=True):
    """Posts, crossbar and net of the goal in the end board at z = zs * 90,
    its mouth facing the rink."""
    z0 = zs * HALF_LENGTH
    zb = zs * (HALF_LENGTH + 7.0)
    emit(indent + "Separator {")
    material((0.85, 0.08, 0.06), specular=(0.9, 0.7, 0.7), shininess=0.7, indent=indent + "  ")
    for xs in (-1, 1):
        emit(indent + "  Separator { Translation { translation %s } Cylinder { radius 0.5 height 5 } }"
             % vec(xs * GOAL_HALF, 2.5, z0))
    emit(indent + "  Separator { Translation { translation %s } RotationXYZ { axis Z angle 1.5708 }"
                  " Cylinder { radius 0.45 height %s } }" % (vec(0, 5, z0), f(2 * GOAL_HALF)))
    # The frame at the back of the net.
    for xs in (-1, 1):
        emit(indent + "  Separator { Translation { translation %s } Cylinder { radius 0.3 height 3 } }"
             % vec(xs * (GOAL_HALF - 1), 1.5, zb))
    emit(indent + "  Separator { Translation { translation %s } RotationXYZ { axis Z angle 1.5708 }"
                  " Cylinder { radius 0.3 height %s } }" % (vec(0, 3, zb), f(2 * GOAL_HALF - 2)))
    emit(indent + "}")
    # The net: see-through white faces and a mesh of cords.
    emit(indent + "Separator {")
    emit(indent + "  ShapeHints { vertexOrdering UNKNOWN_ORDERING shapeType UNKNOWN_SHAPE_TYPE }")
    material((0.95, 0.95, 0.95), specular=(0.2, 0.2, 0.2), transparency=0.55, indent=indent + "  ")
    g, gb = GOAL_HALF, GOAL_HALF - 1
    faces = [
        [(-g, 0, z0), (-gb, 0, zb), (-gb, 3, zb), (-g, 5, z0)],      # sides
        [(g, 0, z0), (g, 5, z0), (gb, 3, zb), (gb, 0, zb)],
    ]
    if roof:
        # Left open on the goal the player defends, whose gun stands in the
        # mouth and is seen over the net.
        faces += [[(-g, 5, z0), (g, 5, z0), (gb, 3, zb), (-gb, 3, zb)],      # roof
                  [(-gb, 0, zb), (gb, 0, zb), (gb, 3, zb), (-gb, 3, zb)]]    # back
    pts = [p for face in faces for p in face]
    points_block(pts, indent + "  ")
    emit(indent + "  FaceSet { numVertices [ %s ] }" % ", ".join("4" for _ in faces))
    emit(indent + "}")
    emit(indent + "Separator {")
    emit(indent + "  LightModel { model BASE_COLOR }")
    emit(indent + "  BaseColor { rgb 0.98 0.98 0.98 }")
    emit(indent + "  DrawStyle { lineWidth 1 }")
    lines = []
    for i in range(1, 8 if roof else 1):
        t = i / 8
        x0, x1 = -g + 2 * g * t, -gb + 2 * gb * t
        lines.append([(x0, 5, z0), (x1, 3, zb), (x1, 0, zb)])
    for i in range(1, 4):
        y = 3 * i / 4
        if roof:
            lines.append([(-g, y, z0), (-gb, y, zb), (gb, y, zb), (g, y, z0)])
        else:
            lines += [[(-g, y, z0), (-gb, y, zb)], [(gb, y, zb), (g, y, z0)]]
    pts = [p for line in lines for p in line]
    points_block(pts, indent + "  ")
    emit(indent + "  LineSet { numVertices [ %s ] }" % ", ".join(str(len(l)) for l in lines))
    emit(indent + "}")


def goals():
    emit("  # The goals.  Each is built where it stands for player 0; player 1's")
    emit("  # program turns both about the centre (the rotations' angle is then pi).")
    emit("  Separator {")
    emit("    DEF oppGoalRotation RotationXYZ { axis Y angle 0 }")
    emit("    # The goal the player attacks.")
    goal_frame(-1, "    ")
    emit("    # Its goal lamp, behind the glass, and the celebration of a goal")
    emit("    # scored into it: the lamp flashes, a red light sweeps the net and")
    emit("    # \"GOAL!\" rises above it.")
    emit("    Separator {")
    emit("      Translation { translation 0 13.5 -97 }")
    material((0.2, 0.2, 0.22), specular=(0.5, 0.5, 0.5), shininess=0.5, indent="      ")
    emit("      Cube { width 3.6 height 0.6 depth 3.6 }")
    emit("      Translation { translation 0 1.3 0 }")
    emit("      Material {")
    emit("        diffuseColor 0.3 0.02 0.02 specularColor 0.3 0.3 0.3 shininess 0.6")
    emit("        emissiveColor = Calculator {")
    emit("          a = DEF GoalTrigger OneShot { duration 4 } . ramp")
    emit("          b = USE GoalTrigger . isActive")
    emit("          expression \"oA = b > 0.5 ? (fmod(a * 16, 1) < 0.5 ? vec3f(1, 0.15, 0.05) : vec3f(0.35, 0.02, 0)) : vec3f(0.12, 0.01, 0)\"")
    emit("        } . oA")
    emit("      }")
    emit("      Sphere { radius 1.2 }")
    emit("    }")
    emit("    Separator {")
    emit("      SpotLight {")
    emit("        location 0 30 -40  direction 0 -0.55 -1  cutOffAngle 0.4  dropOffRate 0.1  color 1 0.15 0.05")
    emit("        on = Calculator { a = USE GoalTrigger . isActive  expression \"oa = a\" } . oa")
    emit("        intensity = Calculator { a = USE GoalTrigger . ramp  expression \"oa = 0.6 + 0.4 * sin(a * 50)\" } . oa")
    emit("      }")
    goal_frame(-1, "      ")
    emit("    }")
    emit("    Switch {")
    emit("      whichChild = Calculator { a = USE GoalTrigger . isActive  expression \"oa = a > 0.5 ? 0 : -1\" } . oa")
    emit("      Separator {")
    emit("        Translation {")
    emit("          translation = Calculator { a = USE GoalTrigger . ramp  expression \"ta = a * 3; tb = ta < 1 ? ta : 1; oA = vec3f(0, 2 + 3 * tb, -30)\" } . oA")
    emit("        }")
    emit("        Scale {")
    emit("          scaleFactor = Calculator { a = USE GoalTrigger . ramp  expression \"ta = a * 3; tb = 0.4 + 0.6 * (ta < 1 ? ta : 1); oA = vec3f(tb, tb, tb)\" } . oA")
    emit("        }")
    material((1, 0.2, 0.05), specular=(1, 1, 1), shininess=0.8, emissive=(0.8, 0.15, 0.02), indent="        ")
    emit("        Font { name \"Helvetica:Bold\" size 12 }")
    emit("        Text3 { string \"GOAL!\" justification CENTER parts ALL }")
    emit("      }")
    emit("    }")
    emit("  }")
    emit("  Separator {")
    emit("    DEF myGoalRotation RotationXYZ { axis Y angle 0 }")
    emit("    # The goal the player defends.")
    goal_frame(1, "    ", roof=False)
    emit("  }")
    emit()


def stands():
    """Rows of seats rising behind the glass on every side, with the crowd in
    them, and the dark walls of the hall behind."""
    rnd = random.Random(7)
    shirts = [(0.75, 0.1, 0.1), (0.1, 0.2, 0.6), (0.9, 0.9, 0.92), (0.95, 0.7, 0.1),
              (0.15, 0.15, 0.18), (0.2, 0.5, 0.25), (0.55, 0.3, 0.15), (0.7, 0.7, 0.75),
              (0.85, 0.4, 0.1), (0.35, 0.1, 0.45)]
    skin = [(0.95, 0.78, 0.62), (0.8, 0.6, 0.45), (0.55, 0.38, 0.25), (0.98, 0.85, 0.72)]
    emit("  # The stands and the crowd.")
    emit("  Separator {")
    emit("    ShapeHints { vertexOrdering UNKNOWN_ORDERING shapeType UNKNOWN_SHAPE_TYPE }")
    emit("    DirectionalLight { direction 0 -0.6 -0.2 intensity 0.25 }")
    rows = 12
    depth, rise = 3.0, 1.9
    # Each side: the row's inner edge line (x0, z0, x1, z1) at distance 0.
    sides = []
    ex = HALF_WIDTH + 4.0        # along the ends the stands span the rink's width
    sx = HALF_LENGTH - 4.0
    sides.append(("end", (-ex, -(HALF_LENGTH + 9), ex, -(HALF_LENGTH + 9)), (0, 1)))
    sides.append(("end", (ex, HALF_LENGTH + 9, -ex, HALF_LENGTH + 9), (0, -1)))
    sides.append(("side", (HALF_WIDTH + 5, -sx, HALF_WIDTH + 5, sx), (-1, 0)))
    sides.append(("side", (-(HALF_WIDTH + 5), sx, -(HALF_WIDTH + 5), -sx), (1, 0)))
    for kind, (x0, z0, x1, z1), n in sides:
        emit("    Separator {")
        # Steps of concrete and seats.
        material((0.22, 0.24, 0.3), specular=(0.05, 0.05, 0.05), indent="      ")
        pts, counts = [], []
        for r in range(rows):
            back = -(r * depth)
            y = 3.0 + r * rise
            ox0, oz0 = x0 - n[0] * r * depth, z0 - n[1] * r * depth
            ox1, oz1 = x1 - n[0] * r * depth, z1 - n[1] * r * depth
            # riser (facing the rink) and tread
            pts += [(ox0, y - rise, oz0), (ox1, y - rise, oz1), (ox1, y, oz1), (ox0, y, oz0)]
            pts += [(ox0, y, oz0), (ox1, y, oz1), (ox1 - n[0] * depth, y, oz1 - n[1] * depth),
                    (ox0 - n[0] * depth, y, oz0 - n[1] * depth)]
            counts += [4, 4]
        points_block(pts, "      ")
        emit("      FaceSet { numVertices [ %s ] }" % ", ".join(str(c) for c in counts))
        # The crowd: each spectator a shirt with a head above it, facing the
        # rink.
        length = math.hypot(x1 - x0, z1 - z0)
        ux, uz = (x1 - x0) / length, (z1 - z0) / length
        people_pts, people_counts, colours, chunks = [], [], [], []
        for r in range(rows):
            y = 3.0 + r * rise
            base = r * depth + 0.9
            s = 1.2
            while s < length - 1.2:
                if rnd.random() < 0.88:
                    cx = x0 + ux * s - n[0] * base
                    cz = z0 + uz * s - n[1] * base
                    w = 0.55 + rnd.random() * 0.2
                    h = 1.5 + rnd.random() * 0.4
                    lean = (rnd.random() - 0.5) * 0.4
                    shirt = rnd.choice(shirts)
                    # torso front
                    people_pts += [(cx - ux * w, y, cz - uz * w), (cx + ux * w, y, cz + uz * w),
                                   (cx + ux * (w * 0.9 + lean), y + h, cz + uz * (w * 0.9 + lean)),
                                   (cx - ux * (w * 0.9 - lean), y + h, cz - uz * (w * 0.9 - lean))]
                    people_counts.append(4)
                    colours.append(shirt)
                    chunks.append(int(s // 45))
                    # head
                    hw = 0.32
                    hx, hz = cx + ux * lean, cz + uz * lean
                    people_pts += [(hx - ux * hw, y + h + 0.05, hz - uz * hw),
                                   (hx + ux * hw, y + h + 0.05, hz + uz * hw),
                                   (hx + ux * hw, y + h + 0.75, hz + uz * hw),
                                   (hx - ux * hw, y + h + 0.75, hz - uz * hw)]
                    people_counts.append(4)
                    colours.append(rnd.choice(skin))
                    chunks.append(int(s // 45))
                s += 1.45 + rnd.random() * 0.25
        # In blocks along the side, which are not drawn when out of view, and
        # in each one shape per colour: the toolkit draws a shape of one
        # material much faster than one whose faces each have their own.
        blocks = {}
        at = 0
        for count, colour, chunk in zip(people_counts, colours, chunks):
            blocks.setdefault(chunk, {}).setdefault(colour, []).append(people_pts[at:at + count])
            at += count
        for chunk in sorted(blocks):
            emit("      Separator {")
            emit("        renderCulling ON")
            for colour in sorted(blocks[chunk]):
                faces = blocks[chunk][colour]
                emit("        Material { diffuseColor %s }" % vec(*colour))
                points_block([p for face in faces for p in face], "        ")
                emit("        FaceSet { numVertices [ %s ] }" % ", ".join(str(len(f)) for f in faces))
            emit("      }")
        emit("    }")
    # The floor round the rink and the walls of the hall, dark, with
    # banners and rows of lamps up high.
    material((0.1, 0.11, 0.16), specular=(0, 0, 0), indent="    ")
    big = 260
    quad_mesh([(-big, -0.05, -big), (big, -0.05, -big), (-big, -0.05, big), (big, -0.05, big)],
              2, 2, "    ", normal=(0, 1, 0))
    material((0.07, 0.08, 0.13), specular=(0, 0, 0), indent="    ")
    for x0, z0, x1, z1 in [(-160, -150, 160, -150), (160, 150, -160, 150),
                           (125, -160, 125, 160), (-125, 160, -125, -160)]:
        wall(x0, z0, x1, z1, 0, 90, step=80, indent="    ")
    emit("    # Lamps along the top of the hall's walls.")
    emit("    Separator {")
    emit("      LightModel { model BASE_COLOR }")
    emit("      BaseColor { rgb 1 0.97 0.85 }")
    for z in range(-130, 131, 20):
        for x in (-123, 123):
            emit("      Separator { Translation { translation %s } Cube { width 0.8 height 1.6 depth 5 } }"
                 % vec(x, 62, z))
    for x in range(-140, 141, 20):
        for z in (-148, 148):
            emit("      Separator { Translation { translation %s } Cube { width 5 height 1.6 depth 0.8 } }"
                 % vec(x, 62, z))
    emit("    }")
    emit("    # Banners of the home teams.")
    for i, (x, colour) in enumerate([(-60, RED), (-20, BLUE), (20, RED), (60, BLUE)]):
        for z, zs in ((-149, 1), (149, -1)):
            emit("    Separator {")
            material(colour, emissive=tuple(0.3 * c for c in colour), indent="      ")
            wall(x - 7 * zs, z, x + 7 * zs, z, 40, 55, step=14, indent="      ", offset=0.3)
            emit("    }")
    emit("  }")
    emit()


def puck():
    emit("  # The puck.  Its light and the way its shadow falls are chosen for the")
    emit("  # player: child 0 for player 0, child 1 for player 1.")
    emit("  DEF thePuck Separator {")
    emit("    DEF puckLight Switch {")
    emit("      whichChild 0")
    for d in PLAYER_LIGHT:
        emit("      DirectionalLight { direction %s intensity 0.5 }" % vec(*d))
    emit("    }")
    emit("    DEF puckLoc Translation { translation 0 0.75 0 }")
    material((0.02, 0.02, 0.025), specular=(0.3, 0.3, 0.32), shininess=0.25,
             ambient=(0.02, 0.02, 0.02), indent="    ")
    emit("    DEF puckGeom Cylinder { radius 3 height 1.5 }")
    emit("  }")
    emit("  Separator {")
    emit("    DEF puckShadowXform Switch {")
    emit("      whichChild 0")
    for d in PLAYER_LIGHT:
        matrix_transform(shadow_matrix(d, 0.045), "      ")
    emit("    }")
    emit("    USE puckLoc")
    emit("    LightModel { model BASE_COLOR }")
    emit("    Material { diffuseColor 0.08 0.11 0.18 transparency 0.3 }")
    emit("    DEF puckShadow Cylinder { radius 3 height 1.5 }")
    emit("  }")
    emit()


def pillars():
    emit("  # The pillars.  Child i of \"pillars\" is pillar i of the simulation's")
    emit("  # table: a switch holding the pillar, whose first child is the transform")
    emit("  # that raises it (scale 1 h 1, at height h/2), and its shadow.  The")
    emit("  # player's program shows a pillar's switch while it is up and animates")
    emit("  # its transform.")
    emit("  Separator {")
    emit("    DEF pillarLight Switch {")
    emit("      whichChild 0")
    for d in PLAYER_LIGHT:
        emit("      DirectionalLight { direction %s intensity 0.45 }" % vec(*d))
    emit("    }")
    emit("    DEF pillars Group {")
    for i, (x, z) in enumerate(PILLARS):
        emit("      Switch {")
        emit("        whichChild -1")
        emit("        Separator {")
        emit("          DEF pillarTransform%d Transform { translation %s scaleFactor 1 0 1 }" % (i, vec(x, 0, z)))
        if i == 0:
            emit("          DEF pillarLook Group {")
            emit("            Material {")
            emit("              ambientColor 0.5 0.12 0.05 diffuseColor 0.95 0.3 0.08")
            emit("              specularColor 1 0.9 0.8 emissiveColor 0.25 0.05 0 shininess 0.75")
            emit("            }")
            emit("            DEF pillarShape Cylinder { radius 2 height 1 }")
            emit("          }")
        else:
            emit("          USE pillarLook")
        emit("        }")
        emit("        Separator {")
        if i == 0:
            emit("          DEF pillarShadowXform Switch {")
            emit("            whichChild 0")
            for d in PLAYER_LIGHT:
                matrix_transform(shadow_matrix(d, 0.05), "            ")
            emit("          }")
            emit("          DEF pillarShadowLook Group {")
            emit("            LightModel { model BASE_COLOR }")
            emit("            Material { diffuseColor 0.08 0.11 0.18 transparency 0.35 }")
            emit("          }")
        else:
            emit("          USE pillarShadowXform")
            emit("          USE pillarShadowLook")
        emit("          USE pillarTransform%d" % i)
        emit("          USE pillarShape")
        emit("        }")
        emit("      }")
    emit("    }")
    emit("  }")
    emit()


def collision_marker():
    emit("  # The marker of a collision: a burst of light where the puck hit, laid")
    emit("  # against the surface it hit.  Drawn facing +z (a hit on the end board")
    emit("  # at z = -90); the program turns it by the surface's normal.")
    emit("  Separator {")
    emit("    DEF CollisionTrans Translation { translation 0 1.5 0 }")
    emit("    DEF CollisionRot RotationXYZ { axis Y angle 0 }")
    emit("    Switch {")
    emit("      whichChild = Calculator {")
    emit("        a = DEF CollisionTrigger OneShot { duration 0.5 } . isActive")
    emit("        expression \"oa = a > 0.5 ? 0 : -1\"")
    emit("      } . oa")
    emit("      Separator {")
    emit("        # grows from the point on the ice below the contact")
    emit("        Translation { translation 0 -1.45 0 }")
    emit("        Scale {")
    emit("          scaleFactor = Calculator { a = USE CollisionTrigger . ramp  expression \"ta = 0.8 + 1.2 * a; oA = vec3f(ta, ta, ta)\" } . oA")
    emit("        }")
    emit("        LightModel { model BASE_COLOR }")
    emit("        Material {")
    emit("          diffuseColor 1 0.55 0.05")
    emit("          transparency = Calculator { a = USE CollisionTrigger . ramp  expression \"oa = 0.9 * a * a\" } . oa")
    emit("        }")
    emit("        ShapeHints { vertexOrdering UNKNOWN_ORDERING shapeType UNKNOWN_SHAPE_TYPE }")
    # A star of spikes upright against the surface, and a half ring on the
    # ice in front of it.
    pts, counts = [], []
    spikes = 9
    for k in range(spikes):
        a = math.pi * (k + 0.5) / spikes
        a0, a1 = a - 0.12, a + 0.12
        pts += [(0.8 * math.cos(a0), 1.45 + 0.8 * math.sin(a0), 0.3),
                (5.0 * math.cos(a), 1.45 + 5.0 * math.sin(a), 0.3),
                (0.8 * math.cos(a1), 1.45 + 0.8 * math.sin(a1), 0.3)]
        counts.append(3)
    for k in range(spikes):
        a = math.pi * (k + 0.5) / spikes
        a0, a1 = a - 0.14, a + 0.14
        pts += [(1.2 * math.cos(a0), 0, 1.2 * math.sin(a0)),
                (6.5 * math.cos(a), 0, 6.5 * math.sin(a)),
                (1.2 * math.cos(a1), 0, 1.2 * math.sin(a1))]
        counts.append(3)
    points_block(pts, "        ")
    emit("        FaceSet { numVertices [ %s ] }" % ", ".join(str(c) for c in counts))
    emit("      }")
    emit("    }")
    emit("  }")
    emit()


def end_of_game():
    emit("  # The end of a game.  \"endGameLight\" (child = the player's id) lights")
    emit("  # the end in front of the player and says so while an end animation")
    emit("  # runs.")
    emit("  Separator {")
    emit("    DEF endGameLight Switch {")
    emit("      whichChild -1")
    for pid, zs in ((0, 1), (1, -1)):
        emit("      Group {")
        emit("        SpotLight {")
        emit("          location %s  direction %s  cutOffAngle 0.6  dropOffRate 0.05  color 1 0.85 0.45"
             % (vec(0, 45, zs * 95), vec(0, -1, -zs * 1.3)))
        emit("          intensity 0.8")
        emit("          on = Calculator {")
        if pid == 0:
            emit("            a = DEF victoryOneShot OneShot { duration 10 flags HOLD_FINAL } . isActive")
            emit("            b = DEF loserOneShot OneShot { duration 6 } . isActive")
        else:
            emit("            a = USE victoryOneShot . isActive  b = USE loserOneShot . isActive")
        emit("            expression \"oa = a + b > 0.5 ? 1 : 0\"")
        emit("          } . oa")
        emit("        }")
        emit("        Switch {")
        emit("          whichChild = Calculator {")
        emit("            a = USE victoryOneShot . isActive  b = USE loserOneShot . isActive")
        emit("            expression \"oa = a + b > 0.5 ? 0 : -1\"")
        emit("          } . oa")
        emit("          Separator {")
        emit("            Translation { translation %s }" % vec(0, 0.3, -zs * 40))
        emit("            RotationXYZ { axis Y angle %s }" % f(0 if zs > 0 else math.pi))
        emit("            RotationXYZ { axis X angle -0.2 }")
        material((0.95, 0.55, 0.05), specular=(1, 1, 1), shininess=0.9, emissive=(0.3, 0.14, 0.0),
                 indent="            ")
        emit("            Font { name \"Helvetica:Bold\" size 7 }")
        emit("            Text3 { string \"GAME OVER\" justification CENTER parts ALL }")
        emit("          }")
        emit("        }")
        emit("      }")
    emit("    }")
    emit()
    emit("    # The victory dance: a golden champion puck rises where the puck")
    emit("    # was, stands up facing the winner (stage 0) and hops and spins")
    emit("    # toward the winner's end in three stages.  The values suit player 0;")
    emit("    # the program mirrors them for player 1.  \"victoryStages\" shows the")
    emit("    # stage under way and keeps the last one when the dance is over.")
    emit("    DEF dancePuckPos Translation { translation 0 0.75 0 }")
    emit("    Translation {")
    emit("      translation = Calculator {")
    emit("        a = USE victoryOneShot . ramp")
    emit("        expression \"oA = vec3f(0, a < 0.25 ? 0.55 + 18.8 * a : 5.25 + 5 * fabs(sin((a - 0.25) * 3.14159 * 12)) * (1 - a), 0)\"")
    emit("      } . oA")
    emit("    }")
    emit("    DEF victoryStages Switch {")
    emit("      whichChild = Calculator {")
    emit("        a = USE victoryOneShot . ramp  b = USE victoryOneShot . isActive")
    emit("        expression \"ta = floor(a * 4); oa = b > 0.5 ? (ta > 3 ? 3 : ta) : (a > 0.999 ? 3 : -1)\"")
    emit("      } . oa")
    emit("      Separator {")
    emit("        RotationXYZ { axis X angle = DEF stageZero InterpolateFloat {")
    emit("          input0 0 input1 1.57079")
    emit("          alpha = DEF danceAlphas Calculator {")
    emit("            a = USE victoryOneShot . ramp")
    emit("            expression \"ta = 4 * a; oa = ta < 0 ? 0 : (ta > 1 ? 1 : ta); tb = ta - 1; ob = tb < 0 ? 0 : (tb > 1 ? 1 : tb); tc = ta - 2; oc = tc < 0 ? 0 : (tc > 1 ? 1 : tc); td = ta - 3; od = td < 0 ? 0 : (td > 1 ? 1 : td)\"")
    emit("          } . oa")
    emit("        } . output }")
    emit("        DEF dancer Separator {")
    material((0.95, 0.7, 0.15), specular=(1, 0.95, 0.7), shininess=0.85, ambient=(0.5, 0.35, 0.05),
             emissive=(0.55, 0.38, 0.04), indent="          ")
    emit("          Cylinder { radius 6 height 2.6 }")
    emit("          # a star on each face, the same after half a turn about the axis")
    material((1, 1, 0.92), emissive=(0.7, 0.65, 0.5), indent="          ")
    pts, counts = [], []
    for side in (1.32, -1.32):
        star = []
        for k in range(12):
            r = 4.6 if k % 2 == 0 else 2.1
            a = math.pi / 2 + k * math.pi / 6
            star.append((r * math.cos(a), side, r * math.sin(a)))
        pts += star
        counts.append(12)
    points_block(pts, "          ")
    emit("          ShapeHints { vertexOrdering UNKNOWN_ORDERING shapeType UNKNOWN_SHAPE_TYPE faceType UNKNOWN_FACE_TYPE }")
    emit("          FaceSet { numVertices [ %s ] }" % ", ".join(str(c) for c in counts))
    emit("        }")
    emit("      }")
    stage_values = [("0 0 0", "0 0 30"), ("0 0 30", "0 0 60"), ("0 0 60", "0 0 90")]
    for n, name in enumerate(["One", "Two", "Three"]):
        t0, t1 = stage_values[n]
        alpha = "ob oc od".split()[n]
        emit("      Separator {")
        emit("        Translation { translation = DEF stage%sTrans InterpolateVec3f {"
             " input0 %s input1 %s alpha = USE danceAlphas . %s } . output }" % (name, t0, t1, alpha))
        emit("        RotationXYZ { axis Y angle = DEF stage%sRot InterpolateFloat {"
             " input0 0 input1 6.28318 alpha = USE danceAlphas . %s } . output }" % (name, alpha))
        emit("        RotationXYZ { axis X angle 1.57079 }")
        emit("        USE dancer")
        emit("      }")
    emit("    }")
    emit("  }")
    emit()
    emit("  # The loser's end: in front of the loser's gun a grey puck comes up")
    emit("  # through the ice, totters, falls flat on its back and sinks away.")
    emit("  # Built facing +z for player 0; the program turns it for player 1 and")
    emit("  # picks the shadow that suits the player's light (\"loserShadow\").")
    emit("  Separator {")
    emit("    DEF loserTransform Transform {}")
    emit("    DEF loserMotion Group {")
    emit("      Translation {")
    emit("        translation = Calculator {")
    emit("          a = USE loserOneShot . ramp")
    emit("          expression \"tb = (a - 0.4) / 0.15; oA = vec3f(0, a < 0.15 ? -14 + 14 * a / 0.15 : (a < 0.4 ? 0 : (a < 0.55 ? 1.3 * tb * tb : (a < 0.8 ? 1.3 : 1.3 - 14 * (a - 0.8) / 0.2))), 0)\"")
    emit("        } . oA")
    emit("      }")
    emit("      RotationXYZ {")
    emit("        axis X")
    emit("        angle = Calculator {")
    emit("          a = USE loserOneShot . ramp")
    emit("          expression \"ta = (a - 0.15) / 0.25; tb = (a - 0.4) / 0.15; oa = a < 0.15 ? 0 : (a < 0.4 ? -0.18 * sin(ta * 3.14159 * 3) * ta : (a < 0.55 ? -1.5708 * tb * tb : -1.5708))\"")
    emit("        } . oa")
    emit("      }")
    emit("      Translation { translation 0 6 0 }")
    emit("      RotationXYZ { axis X angle 1.5708 }")
    emit("    }")
    emit("    Switch {")
    emit("      whichChild = Calculator { a = USE loserOneShot . isActive  expression \"oa = a > 0.5 ? 0 : -1\" } . oa")
    emit("      Separator {")
    emit("        USE loserMotion")
    material((0.45, 0.47, 0.5), specular=(0.4, 0.4, 0.4), shininess=0.3, indent="        ")
    emit("        DEF loserBody Cylinder { radius 6 height 2.6 }")
    emit("        # a sad face on the side toward the player")
    material((0.12, 0.12, 0.15), indent="        ")
    pts, counts = [], []
    for ex in (-2.0, 2.0):
        eye = [(ex + 0.6 * math.cos(k * math.pi / 4), 1.32, -1.6 + 0.6 * math.sin(k * math.pi / 4))
               for k in range(8)]
        pts += eye
        counts.append(8)
    mouth = []
    for k in range(9):
        a = math.pi + k * math.pi / 8
        mouth.append((2.6 * math.cos(a), 1.32, 3.2 + 1.6 * math.sin(a)))
    for k in range(8, -1, -1):
        a = math.pi + k * math.pi / 8
        mouth.append((2.0 * math.cos(a), 1.32, 3.2 + 1.1 * math.sin(a)))
    pts += mouth
    counts.append(len(mouth))
    points_block(pts, "        ")
    emit("        ShapeHints { vertexOrdering UNKNOWN_ORDERING shapeType UNKNOWN_SHAPE_TYPE faceType UNKNOWN_FACE_TYPE }")
    emit("        FaceSet { numVertices [ %s ] }" % ", ".join(str(c) for c in counts))
    emit("      }")
    emit("    }")
    emit("    Switch {")
    emit("      whichChild = Calculator { a = USE loserOneShot . isActive  expression \"oa = a > 0.5 ? 0 : -1\" } . oa")
    emit("      Separator {")
    emit("        DEF loserShadow Switch {")
    emit("          whichChild 0")
    # In the loser's own frame: player 1's is turned half round.
    matrix_transform(shadow_matrix(PLAYER_LIGHT[0], 0.05), "          ")
    matrix_transform(shadow_matrix(rotate_y(PLAYER_LIGHT[1], math.pi), 0.05), "          ")
    emit("        }")
    emit("        USE loserMotion")
    emit("        LightModel { model BASE_COLOR }")
    emit("        Material { diffuseColor 0.08 0.11 0.18 transparency 0.35 }")
    emit("        USE loserBody")
    emit("      }")
    emit("    }")
    emit("  }")
    emit()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "rinkduel", "data", "arena.iv")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("-o", "--output", default=default)
    args = parser.parse_args()

    header()
    emit("Separator {")
    hall_lights()
    ice()
    markings()
    boards()
    goals()
    stands()
    pillars()
    puck()
    collision_marker()
    end_of_game()
    emit("}")
    with open(args.output, "w") as f_out:
        f_out.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
