#!/usr/bin/env python3
# Writes the trap and hazard-surface templates, resources/Stage/Traps/<Name>.json, and
# the showcase stage that puts each of them in the rider's way
# (resources/Examples/TrapShowcase.json). Every trap's look is its child "Model",
# so a modelled look can take the place of the primitives without touching the
# parts that act: the tagged colliders, the trap components, paths, zones and
# effects sit outside it.
#
# Stages place a trap by nesting its template ({"template": "Stage/Traps/Cannon",
# "position": [...], "overrides": {...}}); the tags and colliders come with it.
#
#   python3 tools/art/trap_templates.py

import json
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "resources")
TRAPS = os.path.join(RESOURCES, "Stage", "Traps")

METAL = "Materials/Traps/Metal"
BLACK = "Materials/Traps/Black"
BLADE = "Materials/Traps/Blade"
POISON = "Materials/Traps/Poison"


def prim(name, primitive, material, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, children=()):
    node = {"name": name, "position": list(position), "scale": list(scale),
            "components": [{"type": "MeshFilter", "mesh": "Primitives/" + primitive},
                           {"type": "MeshRenderer", "materials": [material]}]}
    if rotation:
        node["rotation"] = list(rotation)
    if children:
        node["children"] = list(children)
    return node


def model(children, components=()):
    node = {"name": "Model", "children": list(children)}
    if components:
        node["components"] = list(components)
    return node


def box(size, center=(0, 0, 0), trigger=False, enabled=True):
    c = {"type": "BoxCollider", "size": list(size), "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    if not enabled:
        c["enabled"] = False
    return c


def sphere(radius, center=(0, 0, 0), trigger=False):
    c = {"type": "SphereCollider", "radius": radius, "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    return c


def particles(name, color_start, color_end, *, burst=0, rate=0.0, looping=False, play=False, duration=0.5,
              lifetime=0.6, speed=3.0, size=0.2, gravity=0.0, shape="Sphere", radius=0.1, angle=25.0,
              box_size=None, additive=True, position=(0, 0, 0), rotation=None, size_end=0.2, max_particles=200):
    system = {"type": "ParticleSystem", "duration": duration, "looping": looping, "playOnAwake": play,
              "startLifetime": lifetime, "startSpeed": speed, "startSize": size, "startColor": color_start,
              "gravityModifier": gravity, "simulationSpace": "World", "maxParticles": max_particles,
              "rateOverTime": rate, "shapeType": shape, "radius": radius, "angle": angle,
              "sizeOverLifetime": True, "sizeAtStart": 1, "sizeAtEnd": size_end,
              "colorOverLifetime": True, "colorAtStart": "#FFFFFFFF", "colorAtEnd": color_end}
    if burst:
        system["bursts"] = [{"time": 0, "count": burst}]
    if box_size:
        system["boxSize"] = list(box_size)
    node = {"name": name, "position": list(position),
            "components": [system, {"type": "ParticleSystemRenderer",
                                    "materials": ["Materials/ParticleAdditive" if additive
                                                  else "Materials/ParticleAlpha"]}]}
    if rotation:
        node["rotation"] = list(rotation)
    return node


def path(points):
    return {"name": "Path",
            "components": [{"type": "PathGenerator"}, {"type": "MardlePathGeneratorWrapper"}],
            "children": [{"name": "Point%d" % i, "position": list(p)} for i, p in enumerate(points)]}


# ---------------------------------------------------------------------------- model clips

def glb_json_and_bin(path):
    data = open(path, "rb").read()
    length = struct.unpack("<I", data[12:16])[0]
    gltf = json.loads(data[20:20 + length])
    rest = data[20 + length:]
    bin_length = struct.unpack("<I", rest[0:4])[0]
    return gltf, rest[8:8 + bin_length]


def read_accessor(gltf, blob, index):
    accessor = gltf["accessors"][index]
    view = gltf["bufferViews"][accessor["bufferView"]]
    width = {"SCALAR": 1, "VEC3": 3, "VEC4": 4}[accessor["type"]]
    start = view.get("byteOffset", 0) + accessor.get("byteOffset", 0)
    values = struct.unpack_from("<%df" % (accessor["count"] * width), blob, start)
    return [list(values[i:i + width]) for i in range(0, len(values), width)]


def model_clip(model, clip, events, loop=False):
    # A model's clip as a clip file of its own, so it can carry frame events (models have
    # none): the same keys, by path from the model's root, plus `events`.
    gltf, blob = glb_json_and_bin(os.path.join(RESOURCES, "Models", model + ".glb"))
    nodes = gltf["nodes"]
    parents = {child: i for i, n in enumerate(nodes) for child in n.get("children", [])}

    def path_of(index):
        names = []
        while index in parents:
            names.append(nodes[index]["name"])
            index = parents[index]
        return "/".join(reversed(names))

    animation = next(a for a in gltf["animations"] if a["name"] == clip)
    channel_names = {"translation": "Position", "rotation": "Rotation", "scale": "Scale"}
    curves, length = [], 0.0
    for channel in animation["channels"]:
        sampler = animation["samplers"][channel["sampler"]]
        times = [t[0] for t in read_accessor(gltf, blob, sampler["input"])]
        values = read_accessor(gltf, blob, sampler["output"])
        interpolation = sampler.get("interpolation", "LINEAR")
        per_key = 3 if interpolation == "CUBICSPLINE" else 1
        keys = []
        for k, t in enumerate(times):
            key = [round(t, 6)]
            for v in values[k * per_key:(k + 1) * per_key]:
                key += [round(x, 6) for x in v]
            keys.append(key)
        length = max(length, times[-1])
        curves.append({"path": path_of(channel["target"]["node"]), "channel": channel_names[channel["target"]["path"]],
                       "interpolation": {"CUBICSPLINE": "CubicSpline", "STEP": "Step"}.get(interpolation, "Linear"),
                       "keys": keys})
    return {"length": round(length, 6), "loop": loop, "curves": curves, "events": events}


# ---------------------------------------------------------------------------- traps

def nested(template, name, position=(0, 0, 0), rotation=None, scale=None, components=()):
    node = {"template": template, "name": name, "position": list(position)}
    if rotation:
        node["rotation"] = list(rotation)
    if scale:
        node["scale"] = list(scale)
    if components:
        node["overrides"] = {".": {"components": list(components)}}
    return node


def looks(template, position=(0, 0, 0), rotation=None, scale=None, components=()):
    return nested(template, "Model", position, rotation, scale, components)


BARREL_HEIGHT = 0.44  # Models/Cannon: the barrel's axis above the ground


def cannon():
    # The model faces +z; turned a quarter about y it shoots along +x (turn the whole
    # cannon, y 180, to shoot the other way). Its origin is the ground under the axle.
    return {
        "name": "Cannon", "tag": "StageObject",
        "components": [
            # The carriage and the barrel's breech; the mouth stays clear for the bullet.
            box((0.78, 0.6, 0.7), (-0.09, 0.3, 0)),
            {"type": "CannonTrapView", "_SeShoot": "Shoot", "_triggerCollider": "DetectionZone",
             "_launchPointTransform": "Model/Barrel/Muzzle", "_PrefabBullet": "Stage/Traps/CannonBullet",
             "_animator": "Model", "_launchParticles": ["Flash"], "_animationEventTrigger": "Model"},
        ],
        "children": [
            looks("Models/Cannon", rotation=(0, 90, 0),
                  components=[{"type": "Animator", "controller": "Animators/TrapCannon"},
                              {"type": "AnimationEventTrigger"}]),
            particles("Flash", "#FFE07A", "#80301000", burst=24, duration=0.3, lifetime=0.3, speed=4.0, size=0.3,
                      shape="Cone", angle=20, radius=0.05, position=(0.52, BARREL_HEIGHT, 0), rotation=(0, 90, 0)),
            # Whatever newly enters it (untagged: the rider's touch of the zone itself is nothing).
            {"name": "DetectionZone",
             "components": [box((4.5, 3.0, 2.0), (3.0, BARREL_HEIGHT, 0), trigger=True)]},
        ],
    }, "The cannon: something entering the zone in front of it (x 0.75 to 5.25, barrel height 0.44 +-1.5) " \
       "makes it fire a bullet along +x, at most every 0.5 s, only during the ride."


def cannon_bullet():
    return {
        "name": "CannonBullet", "tag": "StageObject",
        "components": [
            {"type": "Rigidbody", "mass": 1, "useGravity": False},
            sphere(0.14),
            {"type": "BulletTrapView", "_rigidbody": "", "_particles": ["Sparks"]},
            # Bullets that hit nothing are cleared after a while.
            {"type": "AutoDestoryView", "_LifeTime": 6},
        ],
        "children": [looks("Models/CannonBullet"), nested("Particles/TrapExplosion", "Sparks", scale=(0.6, 0.6, 0.6))],
    }, "The cannon's bullet: kills with an explosion and knocks the rider along its travel in x."


def bomb():
    return {
        "name": "Bomb", "tag": "StageObject",
        "components": [sphere(0.34, (0, 0.36, 0)),
                       {"type": "BombTrapView", "_containerObject": "Container",
                        "_particles": ["Container/Blast", "Container/Smoke"]}],
        "children": [{
            "name": "Container",
            "children": [
                looks("Models/Bomb"),
                nested("Particles/TrapExplosion", "Blast", (0, 0.36, 0)),
                particles("Smoke", "#505050", "#20202000", burst=25, duration=1.2, lifetime=1.2, speed=1.2, size=0.6,
                          gravity=-0.2, radius=0.3, additive=False, size_end=1.6, position=(0, 0.36, 0)),
            ]}],
    }, "The bomb (origin on the ground): blows up at the rider's touch and kills him; hidden until the rewind " \
       "ends, its blast plays on."


def explosion():
    return {
        "name": "Explosion", "tag": "StageObject",
        "components": [box((0.7, 0.7, 0.7)), {"type": "ExplosionTrapView", "_particles": ["Blast"]}],
        "children": [
            model([prim("Crate", "Cube", "Materials/RedLit", (0, 0, 0), (0.7, 0.7, 0.7)),
                   prim("Band", "Cube", "Materials/YellowLit", (0, 0, 0), (0.72, 0.16, 0.72))]),
            nested("Particles/TrapExplosion", "Blast"),
        ],
    }, "The explosive crate: blows up where the rider touches it and kills him; it stays for the next touch."


def fan():
    # The model blows along +z from its back plate; turned to blow upwards it stands on the ground.
    return {
        "name": "Fan", "tag": "StageObject",
        "components": [box((0.84, 0.4, 0.84), (0, 0.2, 0)), box((1.0, 3.0, 1.4), (0, 1.9, 0), trigger=True),
                       {"type": "BlowAwayTrapView"}],
        "children": [
            looks("Models/Fan", rotation=(-90, 0, 0),
                  components=[{"type": "Animation", "clip": "Models/Fan#Spin", "wrapMode": "Loop"}]),
            nested("Particles/TrapWind", "Wind", (0, 0.38, 0), (-90, 0, 0)),
        ],
    }, "The blow-away fan: its body and the 3-unit column of wind above it knock the rider off and throw him " \
       "upwards."


def move_block():
    return {
        "name": "MoveBlock",
        "children": [
            path([(0, 0, 0), (0, 2.5, 0)]),
            {"name": "Block", "tag": "StageObject",
             "components": [
                 {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                 box((1.0, 1.0, 1.0)),
                 {"type": "MoveAlongPositionsController", "Speed": 1.5, "_LoopMode": "Reverse",
                  "_UseRigidbody": True},
                 {"type": "MoveBlockTrapView", "_moveController": "Block", "_pathGenerator": "Path"}],
             "children": [looks("Models/MoveBlock")]},
        ],
    }, "The moving block: from the start of the ride it travels its path (Path's points, back and forth) and " \
       "knocks the rider off with a clash; it glides back to the first point on a rewind."


def move_trap():
    spikes = [prim("Spike%d" % i, "Cube", BLADE, (0, 0, 0), (0.16, 0.9, 0.16), (0, 0, i * 45)) for i in range(4)]
    return {
        "name": "MoveTrap",
        "children": [
            path([(-1.5, 0, 0), (1.5, 0, 0)]),
            {"name": "Saw", "tag": "StageObject", "position": [-1.5, 0, 0],
             "components": [
                 {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                 sphere(0.42),
                 {"type": "MoveAlongPositionsController", "Speed": 2, "_LoopMode": "Reverse", "_UseRigidbody": True},
                 {"type": "MoveTrapView", "_AlwaysMove": True, "_ForseFall": True, "_ForseDead": True,
                  "_DeadType": "Blood", "_moveController": "Saw", "_pathProvider": "Path"}],
             "children": [model([prim("Core", "Sphere", METAL, (0, 0, 0), (0.55, 0.55, 0.55))] + spikes,
                                components=[{"type": "RotationController", "_SpeedZ": -360, "_UseLocal": True}])]},
        ],
    }, "The moving trap: a spiked saw on a path; how it hurts, and whether it moves all the time or only " \
       "during the ride, are its MoveTrapView's fields."


def shark():
    return {
        "name": "Shark",
        "components": [{"type": "MoveTrapView", "_AlwaysMove": True, "_moveController": "Body",
                        "_pathProvider": "Path"}],
        "children": [
            path([(-2, 0, 0), (2, 0, 0)]),
            # On the water line: the fin above it, the body below.
            {"name": "Body", "tag": "StageObject", "position": [-2, 0, 0],
             "components": [
                 {"type": "SharkTrapView"},
                 {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                 box((0.37, 0.9, 1.6), (0, 0, -0.09)),
                 {"type": "MoveAlongPositionsController", "Speed": 1.8, "_LoopMode": "Reverse", "NeedForward": True,
                  "_SmoothForward": 0.2, "_UseRigidbody": True}],
             "children": [looks("Models/Shark", components=[{"type": "Animation", "clip": "Models/Shark#Swim",
                                                              "wrapMode": "Loop"}])]},
        ],
    }, "The shark: its fin patrols the water line back and forth along Path all the time; a bite kills with blood."


def spikes():
    # Two tiles of the model, 2 long.
    return {
        "name": "Spikes", "tag": "StageObject",
        "components": [box((2.0, 0.42, 0.6), (0, 0.21, 0)), {"type": "TogeView"}],
        "children": [{"name": "Model", "children": [nested("Models/Spikes", "Left", (-0.5, 0, 0)),
                                                    nested("Models/Spikes", "Right", (0.5, 0, 0))]}],
    }, "Spikes (2 long, origin under the plate): knock the rider off and kill him with blood."


def pendulum():
    return {
        "name": "Pendulum",
        # Turns about its own z axis at the pivot: place it where the rope is tied.
        "components": [{"type": "PendulumView", "_Speed": 80, "_Min": -50, "_Max": 50}],
        "children": [
            looks("Models/Pendulum"),
            {"name": "Blade", "tag": "StageObject", "position": [0, -1.95, 0],
             "components": [box((1.1, 0.45, 0.3)), {"type": "TogeView"}]},
        ],
    }, "The pendulum blade: swings between _Min and _Max degrees at _Speed degrees a second about its pivot; the " \
       "half-disc blade, 1.95 below it, kills with blood."


STOVE_TOP = 0.72  # Models/Stove: the hob above the ground


def stove():
    return {
        "name": "Stove", "tag": "StageObject",
        "components": [
            box((1.0, STOVE_TOP, 0.7), (0, STOVE_TOP / 2, 0)),
            # The ignition zone: the air above the stove, wider than the fire. Like every
            # zone tagged StageObject it also stops the handle: lines pass above it.
            box((2.6, 1.4, 1.4), (0, STOVE_TOP + 0.7, 0), trigger=True),
            {"type": "StoveIgnitionTrapView", "_stove": "Fire"},
        ],
        "children": [
            looks("Models/Stove"),
            {"name": "Fire", "tag": "StageObject", "position": [0, STOVE_TOP, 0],
             "components": [box((0.9, 1.2, 1.0), (0, 0.65, 0), trigger=True, enabled=False),
                            {"type": "StoveTrapView", "_particles": ["Fire/Flame"], "_collider": "Fire"}],
             "children": [nested("Particles/TrapFlame", "Flame")]},
        ],
    }, "The stove (origin on the ground, hob 0.72 up): the rider coming near (the ignition zone, 2.6 wide and " \
       "1.4 high above the hob) lights it, and 0.2 s later the fire above it (0.9 wide, 1.25 high) kills him with " \
       "an explosion; a rewind puts it out."


def simple_trap():
    return {
        "name": "SimpleTrap", "tag": "StageObject",
        "components": [box((0.7, 0.9, 0.7)),
                       {"type": "SimpleTrapView", "_ForseFall": True, "_ForseDead": True, "_DeadType": "Poison"}],
        "children": [model([prim("Barrel", "Cylinder", POISON, (0, 0, 0), (0.7, 0.45, 0.7)),
                            prim("RingTop", "Cylinder", BLACK, (0, 0.3, 0), (0.72, 0.04, 0.72)),
                            prim("RingBottom", "Cylinder", BLACK, (0, -0.3, 0), (0.72, 0.04, 0.72)),
                            prim("Ooze", "Sphere", "Materials/StageHazardPoison", (0, 0.45, 0), (0.5, 0.12, 0.5))])],
    }, "The plain trap, a poison barrel by default: _ForseFall, _ForseDead and _DeadType say how it hurts."


def surface(name, view, effect, note):
    # Six tiles of the model along x, stretched to 3 deep; the top at the object's height.
    tiles = [nested("Models/" + name, "Tile%d" % i, (-2.5 + i, 0, 0), scale=(1, 1, 3)) for i in range(6)]
    return {
        "name": name, "tag": "Floor",
        "components": [box((6, 0.3, 3), (0, -0.15, 0)),
                       {"type": view, "_surfaceTransform": "Surface", "_particles": [effect["name"]]}],
        "children": [{"name": "Model", "children": tiles}, {"name": "Surface"}, effect],
    }, note


def electric_floor():
    return surface("ElectricFloor", "ElectroSurfaceView", nested("Particles/TrapSpark", "Sparks"),
                   "The electric floor (tag Floor: touching it kills): the first touch of an attempt near its top "
                   "throws sparks; it is 6 by 3 with its top at the object's height.")


def water_floor():
    return surface("WaterFloor", "WaterSurfaceView", nested("Particles/TrapSplash", "Splash"),
                   "The water (tag Floor: touching it kills): every touch near its top splashes; it is 6 by 3 "
                   "with its top at the object's height.")


TRAPS_ALL = [cannon, cannon_bullet, bomb, explosion, fan, move_block, move_trap, shark, spikes, pendulum, stove,
             simple_trap, electric_floor, water_floor]


# ---------------------------------------------------------------------------- showcase

START = (-2.4, 5.6, 0)
GOAL = (2.4, 1.35, 0)


def platform(name, position, width, material="Materials/StagePlatform1"):
    return {"name": name, "position": list(position), "scale": [width, 0.3, 1], "layer": "Touchable",
            "components": [{"type": "MeshFilter", "mesh": "Primitives/Cube"},
                           {"type": "MeshRenderer", "materials": [material]}, {"type": "BoxCollider"}]}


def showcase(trap, position, rotation=None, overrides=None, extra=()):
    # A small stage: the start up on the left, the goal down on the right, the trap between
    # them in the rider's lane (z 0, where the touch area lets the line be drawn).
    node = {"template": "Stage/Traps/" + trap, "name": trap, "position": list(position)}
    if rotation:
        node["rotation"] = list(rotation)
    if overrides:
        node["overrides"] = overrides
    return {
        "name": "Stage0",
        "components": [{"type": "StageView", "_FovScale": 1.0, "_playerPosition": "PlayerPosition"}],
        "children": [
            {"template": "Stage/Parts/Backdrop", "name": "Backdrop"},
            {"template": "Stage/Parts/Floor", "name": "Floor"},
            {"name": "TouchArea", "layer": "Touchable", "position": [0, 4, 0.05],
             "components": [{"type": "BoxCollider", "size": [14, 10, 0.1]}]},
            platform("StartPlatform", (START[0], START[1] - 2.0, 0), 1.2),
            platform("GoalPlatform", (GOAL[0], GOAL[1] - 0.15, 0), 1.6),
            {"name": "PlayerPosition", "position": list(START),
             "children": [prim("Marker", "Cylinder", "Materials/StageStart", (0, 0.25, 0), (0.6, 0.1, 0.6))]},
            {"template": "Stage/Parts/Goal", "name": "Goal", "position": list(GOAL)},
            node,
        ] + list(extra),
    }


def floor_strip(trap, y=0.3):
    return {"template": "Stage/Traps/" + trap, "name": trap, "position": [0, y, 0]}


SHOWCASES = {
    "Cannon": lambda: showcase("Cannon", (-2.8, 1.5 - BARREL_HEIGHT, 0),
                                 extra=[platform("CannonStand", (-2.8, 0.91, 0), 1.0)]),
    "Bomb": lambda: showcase("Bomb", (0.2, 2.24, 0)),
    "Explosion": lambda: showcase("Explosion", (0.2, 2.6, 0)),
    "Fan": lambda: showcase("Fan", (0.0, 0.3, 0)),
    "MoveBlock": lambda: showcase("MoveBlock", (0.6, 1.0, 0)),
    "MoveTrap": lambda: showcase("MoveTrap", (0.0, 2.6, 0)),
    "Shark": lambda: showcase("Shark", (0.0, 0.35, 0), extra=[floor_strip("WaterFloor")]),
    "Spikes": lambda: showcase("Spikes", (0.0, 2.4, 0)),
    "Pendulum": lambda: showcase("Pendulum", (0.6, 5.35, 0)),
    "Stove": lambda: showcase("Stove", (0.0, 0.6, 0), extra=[platform("StoveStand", (0.0, 0.45, 0), 1.2)]),
    "SimpleTrap": lambda: showcase("SimpleTrap", (0.2, 2.6, 0)),
    "ElectricFloor": lambda: showcase("ElectricFloor", (0.0, 0.3, 0)),
    "WaterFloor": lambda: showcase("WaterFloor", (0.0, 0.3, 0)),
}


def write(path, template, note):
    with open(path, "w") as out:
        out.write("// " + note + "\n// Made by tools/art/trap_templates.py; edit the script, not this file.\n")
        json.dump(template, out, indent=1)
        out.write("\n")


def main():
    # The cannon's shot: the model's clip with the frame event that fires the bullet.
    with open(os.path.join(RESOURCES, "Animations", "TrapCannonLaunch.json"), "w") as out:
        json.dump(model_clip("Cannon", "Launch", [{"time": 0.3, "function": "OnFrameEvent"}]), out)
        out.write("\n")
    os.makedirs(TRAPS, exist_ok=True)
    for make in TRAPS_ALL:
        template, note = make()
        write(os.path.join(TRAPS, template["name"] + ".json"), template, note)
    folder = os.path.join(RESOURCES, "Examples", "TrapShowcase")
    os.makedirs(folder, exist_ok=True)
    for name, make in SHOWCASES.items():
        write(os.path.join(folder, name + ".json"), make(),
              "A stage that puts the %s in the rider's way, for looking at it "
              "(--set standalone_stage_template=Examples/TrapShowcase/%s)." % (name, name))


if __name__ == "__main__":
    main()
