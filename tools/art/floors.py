# The hazard floors, slabs 1 unit long (x) and 1 deep that tile end to end,
# their top surface at the origin and "Surface" marking it:
# ElectricFloor, a dark steel slab with live yellow zigzags on its top and
# hazard stripes down its sides; WaterFloor, a trough of rippling water
# on a stone bed.
#
#   blender -b --factory-startup -P tools/art/floors.py [-- OUTPUT_FOLDER]

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import props  # noqa: E402
from common import material  # noqa: E402

L, D, H = 1.0, 1.0, 0.3


def electric():
    common.reset_scene()
    body_mat = material("ElectricBody", "#3A3A44", roughness=0.6, metallic=0.3)
    plate = material("ElectricPlate", "#4E5562", roughness=0.4, metallic=0.5)
    live = material("ElectricLive", "#FFE03A", roughness=0.4)
    black = material("ElectricBlack", "#1E2026", roughness=0.8)
    stud = material("ElectricStud", "#C9CED6", roughness=0.3, metallic=0.7)
    root = props.node("ElectricFloor")
    slab = common.PartMesh("Slab")
    slab.box((0, 0, -H / 2 - 0.01), (L, D, H - 0.02), body_mat, None)
    slab.box((0, 0, -0.01), (L, D - 0.1, 0.02), plate, None)
    # Zigzags along the slab, four teeth a unit so neighbours join up.
    for y in (-0.22, 0.0, 0.22):
        teeth, amp, w = 4, 0.06, 0.026
        pts = [(-L / 2 + i * L / (teeth * 2), y + (amp if i % 2 else -amp)) for i in range(teeth * 2 + 1)]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            dx, dy = x1 - x0, y1 - y0
            n = math.hypot(dx, dy)
            ox, oy = -dy / n * w, dx / n * w
            # Each stroke runs a little past its ends, so the corners close.
            ex, ey = dx / n * w * 0.8, dy / n * w * 0.8
            quad = [(x0 - ex - ox, y0 - ey - oy), (x1 + ex - ox, y1 + ey - oy), (x1 + ex + ox, y1 + ey + oy),
                    (x0 - ex + ox, y0 - ey + oy)]
            props._faces(slab, live, [[(min(max(x, -L / 2), L / 2), yy, 0.002) for x, yy in quad]])
    for x in (-0.25, 0.25):  # studs along the lips
        for y in (-0.47, 0.47):
            slab.cylinder((x, y, -0.01), (x, y, 0.02), 0.025, stud, None, segments=8)
    for y, u in ((-D / 2 - 0.002, (1, 0, 0)), (D / 2 + 0.002, (-1, 0, 0))):
        props.stripes(slab, (0, y, -H / 2), u, (0, 0, 1), L, 0.12, 8, [live, black])
    props.place(slab, root)
    props.node("Surface", root)
    common.export(common.output_path("ElectricFloor"), animations=False)


def water():
    common.reset_scene()
    deep = material("WaterDeep", "#1F5FA8", roughness=0.4)
    surface = material("WaterSurface", "#4FA8E8", roughness=0.15)
    foam = material("WaterFoam", "#E8F6FF", roughness=0.5)
    stone = material("WaterStone", "#9AA3AE", roughness=0.9)
    root = props.node("WaterFloor")
    slab = common.PartMesh("Slab")
    bed = 0.06
    inner = D
    slab.box((0, 0, -H + bed / 2), (L, D, bed), stone, None)
    slab.box((0, 0, (-H + bed - 0.04) / 2), (L, D, H - bed - 0.04), deep, None)
    slab.box((0, 0, -0.025), (L, D, 0.03), surface, None)
    for s in (1.0, -1.0):  # a foam line along the front and back edges
        slab.box((0, s * (D / 2 + 0.001), -0.004), (L, 0.002, 0.012), foam, None)
    # The surface: a rippled sheet, its waves two to a unit along x.
    nx, ny = 16, 6

    def height(x, y):
        return 0.003 + 0.012 * math.sin(4 * math.pi * x / L) * math.cos(math.pi * y / inner)

    quads = []
    for i in range(nx):
        for j in range(ny):
            x0, x1 = -L / 2 + L * i / nx, -L / 2 + L * (i + 1) / nx
            y0, y1 = -inner / 2 + inner * j / ny, -inner / 2 + inner * (j + 1) / ny
            quads.append([(x, y, height(x, y)) for x, y in ((x0, y0), (x1, y0), (x1, y1), (x0, y1))])
    props._faces(slab, surface, quads, smooth=True)
    # Foam streaks on the crests.
    for k, y in enumerate((-0.25, 0.05, 0.28)):
        for x in (-0.375, 0.125):
            x += 0.08 * k
            if x > L / 2 - 0.1:
                x -= L
            props._faces(slab, foam, [[(x - 0.08, y - 0.012, 0.016), (x + 0.08, y - 0.012, 0.016),
                                       (x + 0.06, y + 0.012, 0.016), (x - 0.06, y + 0.012, 0.016)]])
    props.place(slab, root)
    props.node("Surface", root)
    common.export(common.output_path("WaterFloor"), animations=False)


electric()
water()
