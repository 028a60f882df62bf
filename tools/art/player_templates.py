#!/usr/bin/env python3
# Writes the player templates of the default rider: resources/Stage/Player/Male.json
# and its prisoner variant Prisoner.json. The rider is a ragdoll of eleven bodies
# (hips, chest, head, upper and lower arms and legs) made of engine primitives and
# laid out like the bones of Models/Rider (tools/art/rider.py: 1.7 tall, feet at the
# origin, facing +z): each body is an object named after its bone, nested as the
# skeleton is, so the visual meshes ("...Mesh" children) can give way to the
# model's skinned mesh driven by the same bones. Arms are raised straight up
# to the grips of the handle (Stage/Player/Handle: x = +-0.2, 0.5 below the
# line), the hanging pose; the lower arms are held to the handle's body by fixed
# joints, and character joints keep every other pair in human limits.
#
#   python3 tools/art/player_templates.py

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "Stage", "Player")
LAYER = "Hittable"
SPREAD = 3.0  # degrees the raised arms lean out, so the hands meet the grips
HANG = -2.38  # the rider's feet below the line: his hands on the bar 0.5 below it
SCALE = 0.6
# The arms carry the whole body from the handle: heavy enough that the chain of
# joints holds together when the handle sets off or turns sharply.
UPPER_ARM_MASS = 2.5
LOWER_ARM_MASS = 2.0


def mesh(name, primitive, material, position=(0, 0, 0), scale=(1, 1, 1), rotation=None):
    # The bodies' own meshes stay switched off: the skinned model (see skin()) is what is seen.
    node = {"name": name, "position": list(position), "scale": list(scale),
            "components": [{"type": "MeshFilter", "mesh": "Primitives/" + primitive},
                           {"type": "MeshRenderer", "enabled": False, "materials": [material]}]}
    if rotation:
        node["rotation"] = list(rotation)
    return node


def body(name, position, mass, collider, joint=None, children=(), rotation=None, extra=()):
    comps = [{"type": "Rigidbody", "mass": mass, "angularDrag": 0.5}, collider]
    if joint:
        comps.append(joint)
    comps += list(extra)
    node = {"name": name, "layer": LAYER, "position": list(position), "components": comps,
            "children": list(children)}
    if rotation:
        node["rotation"] = list(rotation)
    return node


def capsule(radius, height, center):
    return {"type": "CapsuleCollider", "radius": radius, "height": height, "direction": 1, "center": list(center)}


def character(connected, axis, twist, swing1, swing2, swing_axis=(1, 0, 0)):
    return {"type": "CharacterJoint", "connectedBody": connected, "axis": list(axis), "swingAxis": list(swing_axis),
            "lowTwistLimit": -twist, "highTwistLimit": twist, "swing1Limit": swing1, "swing2Limit": swing2}


def rider(shirt, pants, prisoner):
    P = "Rider/Hips"
    C = P + "/Chest"
    arms = []
    legs = []
    for side, s in (("Left", 1.0), ("Right", -1.0)):
        upper = C + "/" + side + "UpperArm"
        lower_arm = body(
            side + "LowerArm", (0, 0.27, 0), LOWER_ARM_MASS, capsule(0.045, 0.27, (0, 0.12, 0)),
            character(upper, (0, 1, 0), 20, 45, 20),
            children=[mesh(side + "LowerArmMesh", "Capsule", "Materials/Rider/Skin", (0, 0.12, 0), (0.09, 0.135, 0.09)),
                      {"name": side + "Hand", "position": [0, 0.29, 0],
                       "children": [mesh(side + "HandMesh", "Sphere", "Materials/Rider/Skin", (0, 0, 0),
                                         (0.1, 0.12, 0.08))]}],
            extra=[{"type": "FixedJoint", "connectedBody": "Handle"}])
        arms.append(body(
            side + "UpperArm", (0.17 * s, 0.27, 0), UPPER_ARM_MASS, capsule(0.055, 0.27, (0, 0.13, 0)),
            character(C, (0, 1, 0), 30, 70, 50),
            rotation=(0, 0, -SPREAD * s),
            children=[mesh(side + "UpperArmMesh", "Capsule", shirt, (0, 0.13, 0), (0.115, 0.14, 0.115)), lower_arm]))
        upper_leg = P + "/" + side + "UpperLeg"
        lower_leg = body(
            side + "LowerLeg", (0, -0.41, 0), 1.5, capsule(0.062, 0.44, (0, -0.2, 0)),
            character(upper_leg, (0, -1, 0), 10, 70, 10),
            children=[mesh(side + "LowerLegMesh", "Capsule", pants, (0, -0.2, 0), (0.125, 0.2, 0.125)),
                      {"name": side + "Foot", "position": [0, -0.42, 0],
                       "children": [mesh(side + "FootMesh", "Sphere", "Materials/Rider/Shoes", (0, -0.01, 0.05),
                                         (0.13, 0.09, 0.25))]}])
        legs.append(body(
            side + "UpperLeg", (0.09 * s, -0.05, 0), 2.0, capsule(0.075, 0.44, (0, -0.2, 0)),
            character(P, (0, -1, 0), 20, 60, 30),
            children=[mesh(side + "UpperLegMesh", "Capsule", pants, (0, -0.2, 0), (0.15, 0.21, 0.15)), lower_leg]))

    head = body(
        "Head", (0, 0.36, 0), 1.0, {"type": "SphereCollider", "radius": 0.11, "center": [0, 0.15, 0]},
        character(C, (0, 1, 0), 30, 35, 35),
        children=[mesh("HeadMesh", "Sphere", "Materials/Rider/Skin", (0, 0.15, 0), (0.3, 0.3, 0.3)),
                  mesh("HairMesh", "Sphere", "Materials/Rider/Hair", (0, 0.2, -0.02), (0.31, 0.22, 0.3)),
                  {"name": "Eyes", "position": [0, 0.16, 0.13],
                   "children": [mesh("EyeL", "Sphere", "Materials/Rider/Eyes", (0.055, 0, 0), (0.045, 0.06, 0.03)),
                                mesh("EyeR", "Sphere", "Materials/Rider/Eyes", (-0.055, 0, 0), (0.045, 0.06, 0.03))]}])
    chest = body(
        "Chest", (0, 0.1, 0), 3.0, capsule(0.16, 0.4, (0, 0.16, 0)),
        character(P, (0, 1, 0), 20, 25, 25),
        children=[mesh("ChestMesh", "Capsule", shirt, (0, 0.16, 0), (0.34, 0.2, 0.24)), head] + arms)
    hips = body(
        "Hips", (0, 0.95, 0), 3.0, {"type": "BoxCollider", "size": [0.3, 0.2, 0.2], "center": [0, 0, 0]},
        children=[mesh("HipsMesh", "Sphere", pants, (0, 0, 0), (0.33, 0.22, 0.23)), chest] + legs)

    joints = [C + "/LeftUpperArm/LeftLowerArm", C + "/RightUpperArm/RightLowerArm"]
    hit = ({"type": "HumanHitEffectAndSkinView", "_PrefabHitParticle": "Particles/HitClash",
            "_prefabBloodParticles": ["Particles/HitBlood", "Particles/HitBloodSplash"],
            # The skinned model's body: each damaged look is all its slots, the shirt's torn a little more.
            "_renderer": "Skin/Body",
            "_SkinMaterialsList": [{"Materials": skin_slots(pants, "Materials/Rider/PrisonerShirtTorn%d" % i)}
                                   for i in (1, 2, 3)]}
           if prisoner else
           {"type": "HumanHitEffectView", "_PrefabHitParticle": "Particles/HitClash",
            "_prefabBloodParticles": ["Particles/HitBlood", "Particles/HitBloodSplash"]})
    return {
        "name": "Rider",
        "position": [0, HANG, 0],
        # The bones face +z like the model's; the rider turns to face the camera.
        "rotation": [0, 180, 0],
        "components": [
            {"type": "Animator", "controller": "Animators/RagdollRider", "humanoid": True},
            # While he waits to ride, the animator's IK keeps his hands on the grips.
            {"type": "HumanAnimatorIK", "_LeftHandAnchor": "Handle/GripLeft", "_RightHandAnchor": "Handle/GripRight",
             "_LeftHandRotationWeight": 0, "_RightHandRotationWeight": 0},
            {"type": "HumanSimpleBodyView", "_NeedDead": True, "_animator": "Rider", "_fixedJoints": joints},
            {"type": "RagdollToggle", "_isRagdoll": True},
            {"type": "HumanBlowAwayView", "_ragdollToggle": "Rider"},
            {"type": "HumanDeadView"},
            {"type": "Charred", "_IgnoreRendererNames": ["EyeL", "EyeR"], "_CharredMaterial": "Materials/Rider/Charred",
             "_SkinnedModels": ["Skin"]},
            {"type": "Poisoning", "_IgnoreRendererNames": ["EyeL", "EyeR"], "_Material": "Materials/Rider/Poison",
             "_SkinnedModels": ["Skin"]},
            {"type": "HumanClearView", "_animator": "Rider"},
            hit,
            {"type": "HumanSkinView"},
        ],
        "children": [hips],
    }


# The material slots of Models/Rider's skinned "Body", in the model's order.
def skin_slots(pants, shirt):
    return [pants, shirt, "Materials/Rider/Skin", "Materials/Rider/Hair", "Materials/Rider/Eyes",
            "Materials/Rider/Mouth", "Materials/Rider/Shoes"]


def skin(shirt, pants, prisoner):
    # The skinned rider, laid over the ragdoll where its bones stand: his mapped bones
    # follow the bodies of the same names from his hanging idle's first frame. The model
    # already faces the camera, as the turned ragdoll does. The prisoner wears the
    # clothes of his ragdoll's hidden parts.
    node = {"template": "Models/Rider", "name": "Skin", "position": [0, HANG, 0],
            "components": [{"type": "Animator", "controller": "Animators/Rider", "humanoid": True},
                           {"type": "RagdollSkinFollower", "_ragdoll": "Rider"}]}
    if prisoner:
        node["overrides"] = {"Body": {"SkinnedMeshRenderer": {"materials": skin_slots(pants, shirt)}}}
    return node


def player(name, note, shirt, pants, prisoner=False):
    return {
        "name": name,
        # Drawn at 0.6 of the models' size, so the rider hangs clear of the stages' start platforms.
        "scale": [SCALE, SCALE, SCALE],
        "children": [
            # The handle rides the drawn line; the hands' fixed joints hold on to its kinematic body.
            {"template": "Stage/Player/Handle"},
            rider(shirt, pants, prisoner),
            skin(shirt, pants, prisoner),
            {"name": "ClearCounter", "position": [0, 0.7, 0],
             "components": [{"type": "ClearCounterView", "_visibleObject": "ClearCounter/Ring",
                             "_renderer": "ClearCounter/Ring",
                             # The ring hangs over his hips wherever he comes to rest.
                             "_followTarget": "Rider/Hips", "_followHeight": 0.75}],
             # Unlike the bodies' meshes the ring is drawn: its object is shown while the count runs.
             "children": [dict(drawn(mesh("Ring", "Quad", "Materials/CountdownRing", (0, 0, 0), (0.8, 0.8, 0.8))),
                               active=False)]},
        ],
    }, note


def drawn(node):
    for component in node["components"]:
        component.pop("enabled", None)
    return node


def write(template, note):
    path = os.path.join(ROOT, template["name"] + ".json")
    with open(path, "w") as out:
        out.write("// " + note + "\n// Made by tools/art/player_templates.py; edit the script, not this file.\n")
        json.dump(template, out, indent=1)
        out.write("\n")


write(*player("Male", "The default rider hanging from his handle, with the landing countdown ring.",
              "Materials/Rider/Shirt", "Materials/Rider/Pants"))
write(*player("Prisoner", "The default rider in prison clothes; his shirt tears a little more at every hit.",
              "Materials/Rider/PrisonerShirt", "Materials/Rider/PrisonerPants", prisoner=True))
