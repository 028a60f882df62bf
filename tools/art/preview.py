# Renders a model file at one frame of one of its clips with Blender's own
# renderer, to look at a model while working on its script (the game's own
# look comes from tools/model_view).
#
#   blender -b --factory-startup -P tools/art/preview.py -- MODEL.glb OUT.png [CLIP] [FRAME] [YAW]

import math
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's glTF importer still names numpy's removed alias.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

argv = sys.argv[sys.argv.index("--") + 1:]
model, out = argv[0], argv[1]
clip = argv[2] if len(argv) > 2 and argv[2] != "-" else None
frame = int(argv[3]) if len(argv) > 3 else 0
yaw = float(argv[4]) if len(argv) > 4 else 25.0

bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=model)
scene = bpy.context.scene

if clip:
    action = bpy.data.actions.get(clip) or next((a for a in bpy.data.actions if a.name.startswith(clip + "_")), None)
    if action is None:
        sys.exit("no clip named %s (clips: %s)" % (clip, [a.name for a in bpy.data.actions]))
    for obj in scene.objects:
        if obj.animation_data is not None:
            obj.animation_data.action = action
            for track in obj.animation_data.nla_tracks:
                track.mute = True
scene.frame_set(frame)

# Frame what was imported.
lo, hi = Vector((1e9,) * 3), Vector((-1e9,) * 3)
depsgraph = bpy.context.evaluated_depsgraph_get()
for obj in scene.objects:
    if obj.type != "MESH":
        continue
    ev = obj.evaluated_get(depsgraph)
    for v in ev.to_mesh().vertices:
        w = ev.matrix_world @ v.co
        lo = Vector(map(min, lo, w))
        hi = Vector(map(max, hi, w))
centre, size = (lo + hi) / 2, max(hi - lo)

cam_data = bpy.data.cameras.new("Camera")
cam_data.lens = 50
cam = bpy.data.objects.new("Camera", cam_data)
scene.collection.objects.link(cam)
a = math.radians(yaw)
cam.location = centre + Vector((math.sin(a), -math.cos(a), 0.35)) * size * 2.2
cam.rotation_euler = (centre - cam.location).to_track_quat("-Z", "Y").to_euler()
scene.camera = cam

sun = bpy.data.objects.new("Sun", bpy.data.lights.new("Sun", "SUN"))
sun.data.energy = 3.0
sun.rotation_euler = (math.radians(50), 0, math.radians(30))
scene.collection.objects.link(sun)
world = bpy.data.worlds.new("World")
world.use_nodes = True
world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.75, 0.82, 0.9, 1)
world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.8
scene.world = world

scene.render.engine = "CYCLES"
scene.cycles.device = "CPU"
scene.cycles.samples = 24
scene.cycles.use_denoising = False
scene.render.resolution_x = 360
scene.render.resolution_y = 480
scene.render.filepath = out
bpy.ops.render.render(write_still=True)
