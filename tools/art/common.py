# Shared helpers of the model scripts: an empty scene, flat-colour materials,
# low-poly parts built with bmesh and rigidly bound to one bone each, keyed
# poses, and the glTF export. Run inside Blender (bpy), never on its own.
#
# Axes are Blender's: X is the model's left, -Y its front, Z up. The glTF
# exporter turns them into +Y up with the front along +Z.

import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Quaternion, Vector

FPS = 30


def reset_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    return scene


def output_path(name):
    """resources/Models/<name>.glb, or the folder given after `--` on the command line."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if argv:
        folder = argv[0]
    else:
        here = os.path.dirname(os.path.abspath(__file__))
        folder = os.path.join(here, "..", "..", "resources", "Models")
    os.makedirs(folder, exist_ok=True)
    return os.path.normpath(os.path.join(folder, name + ".glb"))


def srgb(hex_colour):
    """'#RRGGBB' as the linear colour Blender's materials take."""
    h = hex_colour.lstrip("#")
    out = []
    for i in (0, 2, 4):
        c = int(h[i:i + 2], 16) / 255.0
        out.append(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4)
    return tuple(out)


def material(name, colour, roughness=0.8, metallic=0.0, double_sided=False):
    """A flat-colour material ('#RRGGBB'); the exporter writes it as the base-colour factor."""
    rgb = srgb(colour)
    mat = bpy.data.materials.new(name)
    mat.use_backface_culling = not double_sided
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (rgb[0], rgb[1], rgb[2], 1.0)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    return mat


class PartMesh:
    """Collects low-poly parts into one mesh. Each part has one material and
    one bone (its vertex group, weight 1), so the model skins rigidly per part
    and each material becomes one submesh."""

    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.materials = []
        self.groups = []
        self.deform = self.bm.verts.layers.deform.verify()

    def _slot(self, items, item):
        if item not in items:
            items.append(item)
        return items.index(item)

    def _take(self, geom, mat, bone, matrix, smooth):
        verts = [v for v in geom["verts"]] if isinstance(geom, dict) else geom
        bmesh.ops.transform(self.bm, matrix=matrix, verts=verts)
        mi = self._slot(self.materials, mat)
        gi = self._slot(self.groups, bone) if bone else None
        faces = set()
        for v in verts:
            if gi is not None:
                v[self.deform][gi] = 1.0
            faces.update(v.link_faces)
        for f in faces:
            f.material_index = mi
            f.smooth = smooth

    def sphere(self, center, radii, mat, bone, segments=12, rings=8, smooth=True, rotation=None, keep=None):
        """An ellipsoid; `keep(co)` (the vertex's final position) cuts away the rest."""
        geom = bmesh.ops.create_uvsphere(self.bm, u_segments=segments, v_segments=rings, radius=1.0)
        m = Matrix.Translation(Vector(center))
        if rotation is not None:
            m = m @ rotation.to_matrix().to_4x4()
        m = m @ Matrix.Diagonal(Vector((radii[0], radii[1], radii[2], 1.0)))
        verts = list(geom["verts"])
        if keep is not None:
            drop = [v for v in verts if not keep(m @ v.co)]
            bmesh.ops.delete(self.bm, geom=drop, context="VERTS")
            verts = [v for v in verts if v.is_valid]
        self._take(verts, mat, bone, m, smooth)

    def capsule(self, a, b, radius, mat, bone, segments=10, rings=8, smooth=True, squash=(1.0, 1.0)):
        """A capsule between points a and b (the ends' centres)."""
        a, b = Vector(a), Vector(b)
        length = (b - a).length
        geom = bmesh.ops.create_uvsphere(self.bm, u_segments=segments, v_segments=rings, radius=radius)
        for v in geom["verts"]:
            v.co.x *= squash[0]
            v.co.y *= squash[1]
            v.co.z += length / 2 if v.co.z > 1e-6 else (-length / 2 if v.co.z < -1e-6 else 0.0)
        rot = Vector((0, 0, 1)).rotation_difference((b - a).normalized())
        m = Matrix.Translation((a + b) / 2) @ rot.to_matrix().to_4x4()
        self._take(geom, mat, bone, m, smooth)

    def cylinder(self, a, b, radius, mat, bone, segments=12, smooth=False, radius2=None):
        a, b = Vector(a), Vector(b)
        length = (b - a).length
        geom = bmesh.ops.create_cone(self.bm, cap_ends=True, cap_tris=False, segments=segments,
                                     radius1=radius, radius2=radius if radius2 is None else radius2,
                                     depth=length)
        rot = Vector((0, 0, 1)).rotation_difference((b - a).normalized())
        m = Matrix.Translation((a + b) / 2) @ rot.to_matrix().to_4x4()
        self._take(geom, mat, bone, m, smooth)

    def box(self, center, size, mat, bone, rotation=None):
        geom = bmesh.ops.create_cube(self.bm, size=1.0)
        m = Matrix.Translation(Vector(center))
        if rotation is not None:
            m = m @ rotation.to_matrix().to_4x4()
        m = m @ Matrix.Diagonal(Vector((size[0], size[1], size[2], 1.0)))
        self._take(geom, mat, bone, m, smooth=False)

    def build(self, armature=None):
        mesh = bpy.data.meshes.new(self.name)
        self.bm.normal_update()
        self.bm.to_mesh(mesh)
        self.bm.free()
        for m in self.materials:
            mesh.materials.append(m)
        obj = bpy.data.objects.new(self.name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        for g in self.groups:
            obj.vertex_groups.new(name=g)
        # bmesh deform layers index vertex groups by position, as created above.
        if armature is not None:
            obj.parent = armature
            mod = obj.modifiers.new("Armature", "ARMATURE")
            mod.object = armature
        return obj


def armature(name, bones):
    """bones: list of (name, parent or None, head, tail). Returns the armature object."""
    data = bpy.data.armatures.new(name + "Armature")
    obj = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    made = {}
    for bone_name, parent, head, tail in bones:
        eb = data.edit_bones.new(bone_name)
        eb.head = Vector(head)
        eb.tail = Vector(tail)
        eb.roll = 0.0
        if parent:
            eb.parent = made[parent]
        made[bone_name] = eb
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in obj.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return obj


def world_rotation(axis, degrees):
    return Quaternion(Vector(axis), math.radians(degrees))


class Keyer:
    """Keys poses of an armature into named actions. Rotations are given in the
    armature's axes relative to the bone's rest (and its parent's pose), which
    reads like "raise the left arm 170 degrees about -Y"."""

    def __init__(self, arm):
        self.arm = arm
        self.actions = []

    def begin(self, name):
        action = bpy.data.actions.new(name)
        action.use_fake_user = True
        self.arm.animation_data_create()
        self.arm.animation_data.action = action
        for pb in self.arm.pose.bones:
            pb.rotation_quaternion = Quaternion()
            pb.location = Vector()
            pb.scale = Vector((1, 1, 1))
        self.action = action
        self.actions.append(action)
        return action

    def local(self, bone, q):
        rest = self.arm.data.bones[bone].matrix_local.to_quaternion()
        return rest.inverted() @ q @ rest

    def pose(self, frame, rotations=None, locations=None, scales=None, every=()):
        """Keys the given bones at a frame; bones in `every` are keyed too, at
        rest, so each clip sets every bone it may have moved."""
        rotations = rotations or {}
        locations = locations or {}
        scales = scales or {}
        touched = set(rotations) | set(locations) | set(scales) | set(every)
        for bone in touched:
            pb = self.arm.pose.bones[bone]
            q = Quaternion()
            for axis, deg in rotations.get(bone, []):
                q = world_rotation(axis, deg) @ q
            pb.rotation_quaternion = self.local(bone, q)
            loc = Vector(locations.get(bone, (0, 0, 0)))
            rest = self.arm.data.bones[bone].matrix_local.to_3x3()
            pb.location = rest.inverted() @ loc
            s = scales.get(bone, 1.0)
            pb.scale = Vector((s, s, s))
            pb.keyframe_insert("rotation_quaternion", frame=frame)
            pb.keyframe_insert("location", frame=frame)
            pb.keyframe_insert("scale", frame=frame)

    def finish(self, step_bones=()):
        """Pushes each action onto its own NLA track so the exporter writes one
        glTF animation per action, named after it. Bones in `step_bones` jump
        from key to key (a face is shown or not, never half-grown)."""
        for action in self.actions:
            for fc in action.fcurves:
                if any('"%s"' % b in fc.data_path for b in step_bones):
                    for kp in fc.keyframe_points:
                        kp.interpolation = "CONSTANT"
        ad = self.arm.animation_data
        ad.action = None
        for action in self.actions:
            track = ad.nla_tracks.new()
            track.name = action.name
            track.strips.new(action.name, int(action.frame_range[0]), action)
            track.mute = True


def set_rest_pose(arm, scales=None):
    """The pose the file's nodes carry when no clip plays."""
    for pb in arm.pose.bones:
        pb.rotation_quaternion = Quaternion()
        pb.location = Vector()
        s = (scales or {}).get(pb.name, 1.0)
        pb.scale = Vector((s, s, s))


def export(path, animations=True):
    bpy.ops.object.select_all(action="DESELECT")
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_apply=False,
        export_yup=True,
        export_texcoords=True,
        export_normals=True,
        export_colors=True,
        export_materials="EXPORT",
        export_skins=True,
        export_animations=animations,
        export_nla_strips=True,
        export_force_sampling=False,
        export_current_frame=True,
        export_def_bones=False,
        export_extras=False,
        export_cameras=False,
        export_lights=False,
    )
    print("wrote", path)
