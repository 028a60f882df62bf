# The cannon: a red carriage on two wheels with an iron barrel that fires
# along the cannon's front, and its ball. The origin is the ground under the
# axle. Nodes: "Carriage" and "Barrel" (the parts the clips move) and
# "Barrel/Muzzle" at the mouth, its forward along the shot. Clips: "Idle"
# (2 s loop, the barrel breathing) and "Launch" (0.6 s: the barrel swells,
# fires at 0.3 s and kicks back, the carriage hopping with it).
# CannonBullet is the ball alone, its origin at its centre.
#
#   blender -b --factory-startup -P tools/art/cannon.py [-- OUTPUT_FOLDER]

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import props  # noqa: E402
from common import material  # noqa: E402

FIRE_FRAME = 9  # 0.3 s at 30 frames a second
AXLE_Z = 0.2
BARREL_Z = 0.44
BORE = 0.09


def materials():
    return {
        "iron": material("CannonIron", "#353A45", roughness=0.45, metallic=0.5),
        "band": material("CannonBand", "#F2BE2E", roughness=0.35, metallic=0.6),
        "bore": material("CannonBore", "#101216", roughness=1.0),
        "wood": material("CannonCarriage", "#D94B3D", roughness=0.8),
        "wheel": material("CannonWheel", "#6B4630", roughness=0.85),
        "metal": material("CannonMetal", "#C9CED6", roughness=0.3, metallic=0.6),
    }


def make_cannon():
    common.reset_scene()
    m = materials()
    root = props.node("Cannon")

    carriage = common.PartMesh("Carriage")
    for s in (1.0, -1.0):
        x = 0.15 * s
        carriage.box((x, 0.05, 0.3), (0.06, 0.5, 0.16), m["wood"], None)
        carriage.box((x, 0.22, 0.2), (0.06, 0.3, 0.12), m["wood"], None)
        # Wheels: an iron tyre on a wooden rim, six spokes and a hub.
        wx = 0.27 * s
        props.ring(carriage, (wx, 0, AXLE_Z), (1, 0, 0), AXLE_Z - 0.035, AXLE_Z, 0.065, m["iron"], segments=20)
        props.ring(carriage, (wx, 0, AXLE_Z), (1, 0, 0), AXLE_Z - 0.07, AXLE_Z - 0.03, 0.05, m["wheel"], segments=20)
        for k in range(6):
            a = math.radians(30 + 60 * k)
            r = AXLE_Z - 0.05
            carriage.cylinder((wx, 0, AXLE_Z), (wx, r * math.cos(a), AXLE_Z + r * math.sin(a)), 0.018, m["wheel"], None,
                              segments=6)
        carriage.cylinder((0.24 * s, 0, AXLE_Z), (0.33 * s, 0, AXLE_Z), 0.05, m["metal"], None, segments=10)
    carriage.cylinder((-0.34, 0, AXLE_Z), (0.34, 0, AXLE_Z), 0.03, m["metal"], None, segments=8)
    # The trail resting on the ground behind.
    carriage.box((0, 0.36, 0.08), (0.2, 0.22, 0.1), m["wood"], None)
    carriage.box((0, 0.08, 0.27), (0.24, 0.36, 0.06), m["wood"], None)
    props.place(carriage, root)

    barrel_node = props.node("Barrel", root, (0, 0, BARREL_Z))
    barrel = common.PartMesh("BarrelMesh")
    barrel.sphere((0, 0.2, 0), (0.15, 0.15, 0.15), m["iron"], None, segments=14, rings=10)
    barrel.cylinder((0, 0.2, 0), (0, -0.42, 0), 0.15, m["iron"], None, segments=16, radius2=0.12)
    barrel.cylinder((0, 0.03, 0), (0, -0.03, 0), 0.163, m["band"], None, segments=16)
    barrel.cylinder((0, -0.38, 0), (0, -0.47, 0), 0.155, m["band"], None, segments=16)
    barrel.cylinder((0, -0.44, 0), (0, -0.472, 0), BORE, m["bore"], None, segments=14)
    barrel.sphere((0, 0.36, 0), (0.045, 0.045, 0.045), m["band"], None, segments=8, rings=6)
    for s in (1.0, -1.0):  # trunnions in the cheeks
        barrel.cylinder((0.1 * s, 0, 0), (0.19 * s, 0, 0), 0.04, m["metal"], None, segments=8)
    props.place(barrel, barrel_node)
    muzzle = props.node("Muzzle", barrel_node, (0, -0.47, 0))
    assert muzzle.name == "Muzzle"

    clips = props.Clips()
    # Idle: a slow breath of the barrel.
    for frame, b in ((0, 0.0), (30, 1.0), (60, 0.0)):
        clips.key("Idle", barrel_node, frame, scale=(1 + 0.03 * b, 1 - 0.015 * b, 1 + 0.03 * b))
        clips.key("Idle", carriage_obj(root), frame)
    # Launch: swell, shoot, kick back, settle.
    barrel_keys = [
        (0, (0, 0, 0), (0, 0, 0), (1, 1, 1)),
        (6, (0, 0.03, 0), (0, 0, 0), (1.1, 0.93, 1.1)),
        (FIRE_FRAME, (0, -0.02, 0), (0, 0, 0), (0.92, 1.1, 0.92)),
        (11, (0, 0.14, 0.01), (-9, 0, 0), (1.02, 0.98, 1.02)),
        (14, (0, 0.07, 0), (-4, 0, 0), (1, 1, 1)),
        (18, (0, 0, 0), (0, 0, 0), (1, 1, 1)),
    ]
    for frame, loc, rot, scale in barrel_keys:
        clips.key("Launch", barrel_node, frame, loc, rot, scale)
    for frame, loc, rot in ((0, (0, 0, 0), (0, 0, 0)), (FIRE_FRAME, (0, 0, 0), (0, 0, 0)),
                            (11, (0, 0.06, 0.02), (-3, 0, 0)), (14, (0, 0.05, 0), (0, 0, 0)),
                            (18, (0, 0, 0), (0, 0, 0))):
        clips.key("Launch", carriage_obj(root), frame, loc, rot)
    clips.finish()
    common.export(common.output_path("Cannon"))


def carriage_obj(root):
    return next(c for c in root.children if c.name == "Carriage")


def make_bullet():
    common.reset_scene()
    m = materials()
    root = props.node("CannonBullet")
    ball = common.PartMesh("Ball")
    ball.sphere((0, 0, 0), (0.14, 0.14, 0.14), m["iron"], None, segments=16, rings=10)
    props.place(ball, root)
    common.export(common.output_path("CannonBullet"), animations=False)


make_cannon()
make_bullet()
