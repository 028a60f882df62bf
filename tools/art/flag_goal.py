# The goal flag: a round base, a pole with a gold ball and a chequered
# cloth on a chain of four bones, with the loop "Wave" (1.2 s). The origin is
# the bottom of the base.
#
#   blender -b --factory-startup -P tools/art/flag_goal.py [-- OUTPUT_FOLDER]

import math
import os
import sys

import bmesh
import bpy
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import material  # noqa: E402

common.reset_scene()

BASE = material("FlagBase", "#7C8794", roughness=0.7)
POLE = material("FlagPole", "#F3F4F6", roughness=0.45)
BALL = material("FlagBall", "#F2BE2E", roughness=0.3, metallic=0.7)
DARK = material("FlagDark", "#2A2B33", roughness=0.9)
LIGHT = material("FlagLight", "#F6F6F6", roughness=0.9)

POLE_RADIUS = 0.022
CLOTH_X = (POLE_RADIUS, 0.54)
CLOTH_Z = (1.08, 1.40)
CLOTH_COLUMNS, CLOTH_ROWS = 8, 4
BONE_COUNT = 4

bone_x = [CLOTH_X[0] + (CLOTH_X[1] - CLOTH_X[0]) * i / BONE_COUNT for i in range(BONE_COUNT + 1)]
mid_z = (CLOTH_Z[0] + CLOTH_Z[1]) / 2
bones = [("Pole", None, (0, 0, 0), (0, 0, 1.0))]
for i in range(BONE_COUNT):
    bones.append(("Cloth%d" % (i + 1), "Pole" if i == 0 else "Cloth%d" % i,
                  (bone_x[i], 0, mid_z), (bone_x[i + 1], 0, mid_z)))
rig = common.armature("FlagGoal", bones)

parts = common.PartMesh("Flag")
parts.cylinder((0, 0, 0), (0, 0, 0.05), 0.15, BASE, "Pole", segments=20, radius2=0.14)
parts.cylinder((0, 0, 0.05), (0, 0, 0.075), 0.1, BASE, "Pole", segments=20, radius2=0.085)
parts.cylinder((0, 0, 0.07), (0, 0, 1.43), POLE_RADIUS, POLE, "Pole", segments=12, smooth=True)
parts.sphere((0, 0, 1.45), (0.04, 0.04, 0.04), BALL, "Pole", segments=12, rings=8)

# The cloth: two sheets back to back (so it shows from both sides), in checks.
bm = parts.bm
deform = parts.deform
mids = [(bone_x[i] + bone_x[i + 1]) / 2 for i in range(BONE_COUNT)]
cloth_groups = [parts._slot(parts.groups, "Cloth%d" % (i + 1)) for i in range(BONE_COUNT)]
dark, light = parts._slot(parts.materials, DARK), parts._slot(parts.materials, LIGHT)


def cloth_weights(x):
    """Blends between the middles of neighbouring bones, so the cloth bends smoothly."""
    if x <= mids[0]:
        return {0: 1.0}
    if x >= mids[-1]:
        return {BONE_COUNT - 1: 1.0}
    for i in range(BONE_COUNT - 1):
        if mids[i] <= x <= mids[i + 1]:
            t = (x - mids[i]) / (mids[i + 1] - mids[i])
            return {i: 1.0 - t, i + 1: t}
    return {0: 1.0}


for side, y in ((0, -0.003), (1, 0.003)):
    grid = []
    for r in range(CLOTH_ROWS + 1):
        row = []
        for c in range(CLOTH_COLUMNS + 1):
            x = CLOTH_X[0] + (CLOTH_X[1] - CLOTH_X[0]) * c / CLOTH_COLUMNS
            z = CLOTH_Z[0] + (CLOTH_Z[1] - CLOTH_Z[0]) * r / CLOTH_ROWS
            v = bm.verts.new(Vector((x, y, z)))
            for bone, w in cloth_weights(x).items():
                v[deform][cloth_groups[bone]] = w
            row.append(v)
        grid.append(row)
    for r in range(CLOTH_ROWS):
        for c in range(CLOTH_COLUMNS):
            quad = [grid[r][c], grid[r][c + 1], grid[r + 1][c + 1], grid[r + 1][c]]
            if side == 1:
                quad.reverse()
            f = bm.faces.new(quad)
            f.material_index = dark if (r + c) % 2 == 0 else light
            f.smooth = True
parts.build(rig)

keys = common.Keyer(rig)
keys.begin("Wave")
FRAMES = 36
for frame in range(0, FRAMES + 1, 3):
    phase = 2 * math.pi * frame / FRAMES
    rotations = {}
    for i in range(BONE_COUNT):
        amp = 7 + 4 * i
        rotations["Cloth%d" % (i + 1)] = [((0, 0, 1), amp * math.sin(phase - i * 0.9)),
                                          ((1, 0, 0), 2.5 * math.sin(phase * 2 - i * 0.6))]
    keys.pose(frame, rotations, every=[b[0] for b in bones])
keys.finish()
common.set_rest_pose(rig)
common.export(common.output_path("FlagGoal"))
