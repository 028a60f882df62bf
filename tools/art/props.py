# Helpers of the stage props (traps and hazard floors): node hierarchies of
# plain objects instead of a rig, clips keyed on those objects, and a few
# shapes the parts of common.PartMesh lack (rings, lathed bodies, flat
# prisms, stripe bands). Run inside Blender (bpy), never on its own.
#
# Axes are Blender's, as in common.py: -Y is the prop's front (+Z in the
# file), Z up. A node's forward in the game is its local -Y here, so an
# empty with no rotation points the way the prop faces.

import math

import bpy
from mathutils import Euler, Vector


def node(name, parent=None, location=(0, 0, 0), rotation=(0, 0, 0)):
    """An empty: a named node for code to find (a muzzle, a particle anchor)."""
    obj = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(obj)
    obj.parent = parent
    obj.location = location
    obj.rotation_euler = Euler([math.radians(a) for a in rotation])
    return obj


def place(parts, parent, location=(0, 0, 0)):
    """Builds a PartMesh as a mesh node under `parent`."""
    obj = parts.build()
    obj.parent = parent
    obj.location = location
    return obj


def _faces(parts, mat, quads, smooth=False):
    mi = parts._slot(parts.materials, mat)
    for q in quads:
        verts = [parts.bm.verts.new(Vector(p)) for p in q]
        f = parts.bm.faces.new(verts)
        f.material_index = mi
        f.smooth = smooth


def ring(parts, centre, axis, r_in, r_out, depth, mat, segments=24, inner_mat=None):
    """A hollow drum (a tube with flat rims) around `axis` through `centre`."""
    c, ax = Vector(centre), Vector(axis).normalized()
    rot = Vector((0, 0, 1)).rotation_difference(ax).to_matrix()
    half = depth / 2
    quads_out, quads_in = [], []
    for i in range(segments):
        a0, a1 = 2 * math.pi * i / segments, 2 * math.pi * (i + 1) / segments

        def p(r, a, z):
            return c + rot @ Vector((r * math.cos(a), r * math.sin(a), z))

        quads_out.append([p(r_out, a0, -half), p(r_out, a1, -half), p(r_out, a1, half), p(r_out, a0, half)])
        quads_out.append([p(r_in, a0, half), p(r_in, a1, half), p(r_out, a1, half), p(r_out, a0, half)][::-1])
        quads_out.append([p(r_in, a0, -half), p(r_in, a1, -half), p(r_out, a1, -half), p(r_out, a0, -half)])
        quads_in.append([p(r_in, a0, -half), p(r_in, a0, half), p(r_in, a1, half), p(r_in, a1, -half)])
    _faces(parts, mat, quads_out)
    _faces(parts, inner_mat or mat, quads_in)


def lathe(parts, sections, mat, segments=12, lower_mat=None, split=0.0, bend=None):
    """A body swept along -Y through elliptical sections (y, half-width, half-height, centre z);
    faces whose middle lies below `split` (relative to their section's centre) take `lower_mat`."""
    rings = []
    for y, rx, rz, zc in sections:
        row = []
        for i in range(segments):
            a = 2 * math.pi * i / segments
            row.append(Vector((rx * math.sin(a), y, zc + rz * math.cos(a))))
        rings.append((row, zc))
    quads_top, quads_low = [], []
    for k in range(len(rings) - 1):
        (r0, z0), (r1, z1) = rings[k], rings[k + 1]
        for i in range(segments):
            j = (i + 1) % segments
            q = [r0[i], r0[j], r1[j], r1[i]]
            mid_z = sum(v.z for v in q) / 4 - (z0 + z1) / 2
            (quads_low if lower_mat is not None and mid_z < split else quads_top).append([tuple(v) for v in q])
    # Close both ends with fans to their centres.
    for (row, zc), flip in ((rings[0], False), (rings[-1], True)):
        centre = Vector((0, row[0].y, zc))
        for i in range(segments):
            j = (i + 1) % segments
            tri = [tuple(centre), tuple(row[j]), tuple(row[i])]
            quads_top.append(tri[::-1] if flip else tri)
    _faces(parts, mat, quads_top, smooth=True)
    if quads_low:
        _faces(parts, lower_mat, quads_low, smooth=True)


def prism(parts, outline, y0, y1, mat, rim_mat=None, side=False):
    """A flat plate: an outline in the XZ plane, from y0 to y1 (both faces and the rim); with
    `side`, the outline is in the YZ plane and the plate runs from x = y0 to y1."""
    if side:
        front = [(y0, y, z) for y, z in outline]
        back = [(y1, y, z) for y, z in outline]
        front, back = back, front
    else:
        front = [(x, y0, z) for x, z in outline]
        back = [(x, y1, z) for x, z in outline]
    _faces(parts, mat, [front[::-1], back])
    n = len(outline)
    rim = []
    for i in range(n):
        j = (i + 1) % n
        rim.append([front[i], front[j], back[j], back[i]])
    _faces(parts, rim_mat or mat, rim)


def stripes(parts, origin, u_axis, v_axis, width, height, count, mats, slant=None):
    """A band of diagonal stripes on a flat face: `width` along u, `height` along v, from the
    band's centre `origin`, `count` stripes alternating through `mats`, leaning by `slant`."""
    o, u, v = Vector(origin), Vector(u_axis).normalized(), Vector(v_axis).normalized()
    s = height if slant is None else slant
    w = width / count
    lo, hi = -width / 2, width / 2

    def at(uu, vv):
        return tuple(o + u * uu + v * vv)

    for i in range(-1, count):
        b0, b1 = lo + i * w, lo + (i + 1) * w
        t0, t1 = b0 + s, b1 + s
        # The stripe is the parallelogram b0-b1 (bottom) / t0-t1 (top), cut to the band.
        pts = []
        for uu, vv in ((b0, -height / 2), (b1, -height / 2), (t1, height / 2), (t0, height / 2)):
            pts.append((uu, vv))
        clipped = _clip_u(pts, lo, hi)
        if len(clipped) >= 3:
            _faces(parts, mats[i % len(mats)], [[at(a, b) for a, b in clipped]])


def _clip_u(poly, lo, hi):
    """Sutherland-Hodgman against lo <= u <= hi."""
    def clip(points, inside, cross):
        out = []
        for k in range(len(points)):
            cur, prev = points[k], points[k - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(cross(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cross(prev, cur))
        return out

    def cross_at(limit):
        def f(a, b):
            t = (limit - a[0]) / (b[0] - a[0])
            return (limit, a[1] + (b[1] - a[1]) * t)
        return f

    poly = clip(poly, lambda p: p[0] >= lo - 1e-9, cross_at(lo))
    if not poly:
        return poly
    return clip(poly, lambda p: p[0] <= hi + 1e-9, cross_at(hi))


class Clips:
    """Keys node transforms into named clips. Every clip a node takes part in
    keys its location, rotation (Euler degrees, Blender axes) and scale, so
    switching clips never leaves a channel behind; each becomes one NLA track
    per node, which the exporter merges by name into one glTF animation."""

    def __init__(self):
        self.actions = []  # (clip, obj, action, linear)
        self.rest = {}

    def key(self, clip, obj, frame, location=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1), linear=False):
        if obj.name not in self.rest:
            self.rest[obj.name] = (obj, obj.location.copy(), obj.rotation_euler.copy(), obj.scale.copy())
        _, rest_loc, rest_rot, _ = self.rest[obj.name]
        action = next((a for c, o, a, _ in self.actions if c == clip and o == obj), None)
        if action is None:
            action = bpy.data.actions.new("%s_%s" % (clip, obj.name))
            action.use_fake_user = True
            self.actions.append((clip, obj, action, linear))
        obj.animation_data_create()
        obj.animation_data.action = action
        obj.location = rest_loc + Vector(location)
        obj.rotation_euler = Euler([r + math.radians(a) for r, a in zip(rest_rot, rotation)])
        if isinstance(scale, (int, float)):
            scale = (scale, scale, scale)
        obj.scale = Vector(scale)
        obj.keyframe_insert("location", frame=frame)
        obj.keyframe_insert("rotation_euler", frame=frame)
        obj.keyframe_insert("scale", frame=frame)

    def finish(self):
        for clip, obj, action, linear in self.actions:
            if linear:
                for fc in action.fcurves:
                    for kp in fc.keyframe_points:
                        kp.interpolation = "LINEAR"
        for clip, obj, action, _ in self.actions:
            obj.animation_data.action = None
            track = obj.animation_data.nla_tracks.new()
            track.name = clip
            track.strips.new(clip, int(action.frame_range[0]), action)
            track.mute = True
        for obj, loc, rot, scale in self.rest.values():
            obj.location, obj.rotation_euler, obj.scale = loc, rot, scale


__all__ = ["node", "place", "ring", "lathe", "prism", "stripes", "Clips"]
