# The rider: a low-poly person of 1.7 units (feet at the origin) on a
# humanoid rig, with three faces (normal, glad, dead) on bones of their own
# that the clips show and hide by scale, and the clips "Idle" (hanging from
# the handle, loopable), "Glad" (cheering), "Dead" (the face goes) and "Skin"
# (the shop's showcase pose).
#
#   blender -b --factory-startup -P tools/art/rider.py [-- OUTPUT_FOLDER]

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import material  # noqa: E402

common.reset_scene()

SKIN = material("Skin", "#F2C29B", roughness=0.9)
SHIRT = material("Shirt", "#3C8DDE")
PANTS = material("Pants", "#2E3A57")
SHOES = material("Shoes", "#3B2B23")
HAIR = material("Hair", "#4B2F1F")
EYES = material("Eyes", "#1C1C22", roughness=0.4)
MOUTH = material("Mouth", "#A8373F")

HEAD_CENTRE = (0.0, 0.0, 1.55)
FACE_BONES = ("FaceNormal", "FaceGlad", "FaceDead")
HIDDEN = 0.001  # a face not shown shrinks into the middle of the head

bones = [
    ("Hips", None, (0, 0, 0.92), (0, 0, 1.02)),
    ("Spine", "Hips", (0, 0, 1.02), (0, 0, 1.16)),
    ("Chest", "Spine", (0, 0, 1.16), (0, 0, 1.34)),
    ("Neck", "Chest", (0, 0, 1.34), (0, 0, 1.41)),
    ("Head", "Neck", (0, 0, 1.41), (0, 0, 1.70)),
]
for face in FACE_BONES:
    bones.append((face, "Head", HEAD_CENTRE, (0, -0.08, 1.55)))
for side, s in (("Left", 1.0), ("Right", -1.0)):
    bones += [
        (side + "Shoulder", "Chest", (0.04 * s, 0, 1.30), (0.17 * s, 0, 1.32)),
        (side + "UpperArm", side + "Shoulder", (0.17 * s, 0, 1.32), (0.42 * s, 0, 1.32)),
        (side + "LowerArm", side + "UpperArm", (0.42 * s, 0, 1.32), (0.65 * s, 0, 1.32)),
        (side + "Hand", side + "LowerArm", (0.65 * s, 0, 1.32), (0.77 * s, 0, 1.32)),
        (side + "UpperLeg", "Hips", (0.09 * s, 0, 0.90), (0.09 * s, 0, 0.49)),
        (side + "LowerLeg", side + "UpperLeg", (0.09 * s, 0, 0.49), (0.09 * s, 0, 0.09)),
        (side + "Foot", side + "LowerLeg", (0.09 * s, 0, 0.09), (0.09 * s, -0.12, 0.03)),
    ]
rig = common.armature("Rider", bones)

body = common.PartMesh("Body")
# Trunk and head, a little chunky, as toys are.
body.sphere((0, 0, 0.94), (0.16, 0.11, 0.11), PANTS, "Hips")
body.capsule((0, 0, 1.02), (0, 0, 1.21), 0.165, SHIRT, "Spine", segments=14, squash=(1.0, 0.68))
body.cylinder((0, 0, 1.30), (0, 0, 1.44), 0.05, SKIN, "Neck", smooth=True)
body.sphere(HEAD_CENTRE, (0.15, 0.145, 0.155), SKIN, "Head", segments=18, rings=12)
body.sphere((0, 0.014, 1.578), (0.158, 0.152, 0.148), HAIR, "Head", segments=18, rings=12,
            keep=lambda co: co.z > 1.585 or co.y > 0.03)
body.sphere((0, -0.146, 1.532), (0.022, 0.02, 0.024), SKIN, "Head", segments=8, rings=6)
for s in (1.0, -1.0):
    body.sphere((0.147 * s, 0.0, 1.54), (0.022, 0.034, 0.04), SKIN, "Head", segments=8, rings=6)

# The three faces, each on its bone.
for s in (1.0, -1.0):
    body.sphere((0.055 * s, -0.128, 1.57), (0.022, 0.012, 0.03), EYES, "FaceNormal", segments=10, rings=6)
    body.capsule((0.085 * s, -0.13, 1.615), (0.03 * s, -0.137, 1.622), 0.007, HAIR, "FaceNormal", segments=6, rings=4)
body.capsule((-0.03, -0.131, 1.49), (0.03, -0.131, 1.49), 0.008, MOUTH, "FaceNormal", segments=6, rings=4)

for s in (1.0, -1.0):
    x = 0.055 * s
    body.capsule((x - 0.024, -0.13, 1.558), (x, -0.134, 1.582), 0.0075, EYES, "FaceGlad", segments=6, rings=4)
    body.capsule((x, -0.134, 1.582), (x + 0.024, -0.13, 1.558), 0.0075, EYES, "FaceGlad", segments=6, rings=4)
body.sphere((0, -0.127, 1.50), (0.05, 0.016, 0.036), MOUTH, "FaceGlad", segments=12, rings=8,
            keep=lambda co: co.z < 1.503)

for s in (1.0, -1.0):
    x = 0.055 * s
    body.capsule((x - 0.022, -0.132, 1.548), (x + 0.022, -0.132, 1.592), 0.0075, EYES, "FaceDead", segments=6, rings=4)
    body.capsule((x - 0.022, -0.132, 1.592), (x + 0.022, -0.132, 1.548), 0.0075, EYES, "FaceDead", segments=6, rings=4)
body.capsule((-0.034, -0.131, 1.494), (0.0, -0.133, 1.486), 0.007, MOUTH, "FaceDead", segments=6, rings=4)
body.capsule((0.0, -0.133, 1.486), (0.034, -0.131, 1.494), 0.007, MOUTH, "FaceDead", segments=6, rings=4)

# Arms and legs.
for side, s in (("Left", 1.0), ("Right", -1.0)):
    body.sphere((0.17 * s, 0, 1.305), (0.074, 0.072, 0.07), SHIRT, side + "UpperArm")
    body.capsule((0.19 * s, 0, 1.32), (0.41 * s, 0, 1.32), 0.058, SHIRT, side + "UpperArm")
    body.capsule((0.43 * s, 0, 1.32), (0.63 * s, 0, 1.32), 0.047, SKIN, side + "LowerArm")
    body.sphere((0.70 * s, 0, 1.32), (0.06, 0.034, 0.052), SKIN, side + "Hand", segments=10, rings=6)
    body.capsule((0.665 * s, -0.035, 1.325), (0.70 * s, -0.058, 1.325), 0.017, SKIN, side + "Hand", segments=6, rings=4)
    body.capsule((0.09 * s, 0, 0.87), (0.09 * s, 0, 0.50), 0.078, PANTS, side + "UpperLeg")
    body.capsule((0.09 * s, 0, 0.48), (0.09 * s, 0, 0.14), 0.064, PANTS, side + "LowerLeg")
    body.sphere((0.09 * s, -0.05, 0.056), (0.072, 0.132, 0.056), SHOES, side + "Foot",
                keep=lambda co: co.z > 0.004)
body.build(rig)

# --- clips -------------------------------------------------------------------
keys = common.Keyer(rig)
ALL = [b[0] for b in bones]
SHOW = {"FaceNormal": 1.0, "FaceGlad": HIDDEN, "FaceDead": HIDDEN}
GLAD = {"FaceNormal": HIDDEN, "FaceGlad": 1.0, "FaceDead": HIDDEN}
DEAD = {"FaceNormal": HIDDEN, "FaceGlad": HIDDEN, "FaceDead": 1.0}
X, Y, Z = (1, 0, 0), (0, 1, 0), (0, 0, 1)


def arms_up(spread):
    """Both arms raised over the head, `spread` degrees out from straight up."""
    return {"LeftUpperArm": [(Y, -90 + spread)], "RightUpperArm": [(Y, 90 - spread)],
            "LeftHand": [(X, -20)], "RightHand": [(X, -20)]}


# Idle: hanging by both hands, legs swinging a little, 2 s loop.
keys.begin("Idle")
for frame, swing in ((0, -9.0), (15, 0.0), (30, 8.0), (45, 0.0), (60, -9.0)):
    pose = arms_up(6)
    pose["LeftUpperLeg"] = [(X, swing)]
    pose["RightUpperLeg"] = [(X, swing * 0.7 - 2)]
    pose["LeftLowerLeg"] = [(X, 12 + swing * 0.5)]
    pose["RightLowerLeg"] = [(X, 16 + swing * 0.4)]
    pose["Hips"] = [(X, -swing * 0.25)]
    pose["Head"] = [(X, -6 + swing * 0.2)]
    keys.pose(frame, pose, scales=SHOW, every=ALL)

# Glad: cheering with both arms up, hopping, 1 s loop.
keys.begin("Glad")
for frame, up in ((0, 0.0), (8, 1.0), (15, 0.0), (23, 1.0), (30, 0.0)):
    pose = {
        "LeftUpperArm": [(Y, -45 - 25 * up)], "RightUpperArm": [(Y, 45 + 25 * up)],
        "LeftLowerArm": [(Y, -40 + 30 * up)], "RightLowerArm": [(Y, 40 - 30 * up)],
        "Head": [(X, -12 * up)], "Chest": [(X, -6 * up)],
        "LeftUpperLeg": [(X, -10 * up)], "LeftLowerLeg": [(X, 20 * up)],
    }
    keys.pose(frame, pose, locations={"Hips": (0, 0, 0.06 * up)}, scales=GLAD, every=ALL)

# Dead: the dead face and a slack head; the limbs stay as physics left them.
keys.begin("Dead")
for frame, t in ((0, 0.0), (10, 1.0)):
    keys.pose(frame, {"Head": [(Y, -18 * t), (X, 10 * t)]}, scales=DEAD, every=FACE_BONES)

# Skin: standing for the shop, waving with the right hand, 1.5 s loop.
keys.begin("Skin")
for frame, w in ((0, 0.0), (11, 1.0), (22, 0.0), (34, 1.0), (45, 0.0)):
    pose = {
        "LeftUpperArm": [(Y, 72)], "LeftLowerArm": [(Y, 8)],
        "RightUpperArm": [(Y, 55)], "RightLowerArm": [(Y, 45 - 25 * w)],
        "Head": [(Y, 6 * w - 3)], "Spine": [(Y, 2 * w - 1)],
        "LeftUpperLeg": [(Y, -3)], "RightUpperLeg": [(Y, 3)],
    }
    keys.pose(frame, pose, scales=SHOW, every=ALL)

keys.finish(step_bones=FACE_BONES)
common.set_rest_pose(rig, scales=SHOW)
common.export(common.output_path("Rider"))
