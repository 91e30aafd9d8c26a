/*
 * Turns parsed JSON into live entities. One recursive builder makes an entity, applies its common
 * keys, adds its components and then its children; for a nested template it starts another builder
 * with a load context of its own. Roots stay unattached during all this, and only when the tree is
 * complete does the instantiator place the root, set attached_ and call RefreshActive. A problem
 * in the JSON goes to the context's Fail, which ends the build.
 */
#include "engine/core/Template.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

using nlohmann::json;

// Builds one tree into scene_. The nesting list is shared by reference with the builders of nested
// templates, while firstBuilt belongs to each builder alone.
class TemplateBuilder {
public:
    TemplateBuilder(World& world, Scene& scene, LoadContext& ctx,
                    std::vector<const Template*>& nesting)
        : world_(world), scene_(scene), ctx_(ctx), nesting_(nesting) {}

    Entity& BuildNode(const json& node, Entity* parent, bool isRoot) {
        if (!node.is_object()) ctx_.Fail("expected an entity object, got " + JsonKind(node));
        // isRoot is handed on, so when the top node is itself a nested template, that template's
        // root is the entity left unattached.
        if (node.contains("template")) return BuildNested(node, parent, isRoot);

        // Unknown keys are refused before the entity is made, so a misspelt "postion" is reported
        // instead of being silently ignored.
        for (auto it = node.begin(); it != node.end(); ++it) {
            static const char* kKeys[] = {"name",  "id",         "active",   "tag",
                                          "layer", "cosmetic",   "position", "rotation",
                                          "scale", "components", "children"};
            if (std::find_if(std::begin(kKeys), std::end(kKeys),
                             [&](const char* k) { return it.key() == k; }) == std::end(kKeys)) {
                auto scope = ctx_.At(it.key());
                ctx_.Fail("unknown entity key \"" + it.key() + "\"");
            }
        }
        std::string name = "Entity";
        if (node.contains("name")) {
            auto scope = ctx_.At("name");
            FieldCodec<std::string>::Load(name, node["name"], ctx_);
        }
        Entity& e = NewEntity(std::move(name), parent, isRoot);
        ApplyCommon(e, node);

        if (node.contains("components")) {
            auto scope = ctx_.At("components");
            const json& comps = node["components"];
            if (!comps.is_array())
                ctx_.Fail("expected an array of components, got " + JsonKind(comps));
            for (size_t i = 0; i < comps.size(); ++i) {
                auto s = ctx_.At(i);
                BuildComponent(e, comps[i]);
            }
        }
        if (node.contains("children")) {
            auto scope = ctx_.At("children");
            const json& kids = node["children"];
            if (!kids.is_array()) ctx_.Fail("expected an array of children, got " + JsonKind(kids));
            for (size_t i = 0; i < kids.size(); ++i) {
                auto s = ctx_.At(i);
                // Children pass false for isRoot, so only the top of the tree has attached_
                // cleared.
                BuildNode(kids[i], &e, false);
            }
        }
        return e;
    }

    Entity* firstBuilt = nullptr;

private:
    Entity& NewEntity(std::string name, Entity* parent, bool isRoot) {
        Entity& e = scene_.Adopt(std::make_unique<Entity>(world_, scene_, std::move(name)));
        if (parent) {
            e.SetParentLink(parent);
            parent->AddChild(e);
        }
        if (isRoot) e.attached_ = false; // inactive until the whole tree is built
        // A node is created before its children, so the first entity recorded is the top of the
        // tree. The callers use it to remove a part-built tree when a later step throws.
        if (!firstBuilt) firstBuilt = &e;
        return e;
    }

    // Sets only what the node names and leaves the rest alone. BuildNested relies on this when it
    // runs the method a second time on an entity that already has its values.
    void ApplyCommon(Entity& e, const json& node) {
        if (node.contains("id")) {
            auto scope = ctx_.At("id");
            std::string id;
            FieldCodec<std::string>::Load(id, node["id"], ctx_);
            ctx_.DefineId(id, e);
        }
        if (node.contains("active")) {
            auto scope = ctx_.At("active");
            // Written straight to the field; acting on it is left to the RefreshActive call that
            // follows the build.
            FieldCodec<bool>::Load(e.activeSelf_, node["active"], ctx_);
        }
        if (node.contains("tag")) {
            auto scope = ctx_.At("tag");
            FieldCodec<std::string>::Load(e.tag_, node["tag"], ctx_);
        }
        if (node.contains("layer")) {
            auto scope = ctx_.At("layer");
            const json& l = node["layer"];
            if (l.is_string()) {
                // A negative result means that no layer has this name.
                int layer = Layers::NameToLayer(l.get<std::string>());
                if (layer < 0) ctx_.Fail("unknown layer \"" + l.get<std::string>() + "\"");
                e.layer_ = layer;
            } else {
                // The number is stored before it is checked, which does no harm since a bad one
                // ends the build: 31 passes, 32 and -1 fail.
                FieldCodec<int>::Load(e.layer_, l, ctx_);
                if (e.layer_ < 0 || e.layer_ > 31) ctx_.Fail("a layer is a number from 0 to 31");
            }
        }
        if (node.contains("cosmetic")) {
            auto scope = ctx_.At("cosmetic");
            FieldCodec<bool>::Load(e.cosmetic_, node["cosmetic"], ctx_);
        }
        // The placement keys set local values, relative to the parent, unlike the position and
        // rotation arguments of Instantiate, which go through SetPosition and SetRotation.
        Transform& t = e.transform();
        if (node.contains("position")) {
            auto scope = ctx_.At("position");
            Vec3 p;
            FieldCodec<Vec3>::Load(p, node["position"], ctx_);
            t.SetLocalPosition(p);
        }
        if (node.contains("rotation")) {
            auto scope = ctx_.At("rotation");
            Quat q;
            FieldCodec<Quat>::Load(q, node["rotation"], ctx_);
            t.SetLocalRotation(q);
        }
        if (node.contains("scale")) {
            auto scope = ctx_.At("scale");
            Vec3 s;
            FieldCodec<Vec3>::Load(s, node["scale"], ctx_);
            t.SetLocalScale(s);
        }
    }

    // Looks up the type by name, creates the component, adds it to the entity and only then loads
    // its fields, so they are filled in on an object the entity already owns.
    void BuildComponent(Entity& e, const json& j) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            ctx_.Fail("expected a component object with a \"type\"");
        std::string typeName = j["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        // Fail must not return, as the code below goes on to use type.
        if (!type) {
            auto scope = ctx_.At("type");
            ctx_.Fail("unknown component type \"" + typeName + "\"");
        }
        if (type->kind != TypeKind::Component || !type->create) {
            auto scope = ctx_.At("type");
            ctx_.Fail("\"" + typeName + "\" is not a component type that can be created");
        }
        std::unique_ptr<Object> made = type->create();
        // The kind check above is what makes this downcast valid. Ownership passes from one
        // pointer to the other without a gap.
        std::unique_ptr<Component> c(static_cast<Component*>(made.release()));
        Component& comp = e.AddComponent(std::move(c));
        if (j.contains("id")) {
            auto scope = ctx_.At("id");
            std::string id;
            FieldCodec<std::string>::Load(id, j["id"], ctx_);
            ctx_.DefineId(id, comp);
        }
        if (j.contains("enabled")) {
            auto scope = ctx_.At("enabled");
            bool enabled = true;
            FieldCodec<bool>::Load(enabled, j["enabled"], ctx_);
            comp.SetEnabled(enabled);
        }
        // The listed keys are those handled here or above, not fields of the component.
        ctx_.LoadFields(*type, &comp, nullptr, j, {"type", "id", "enabled"});
    }

    // Builds the named template in place of this node, then lays the node's own keys over the
    // resulting root. Components and children are not accepted keys here, so a nesting node can
    // adjust the root but not extend the tree.
    Entity& BuildNested(const json& node, Entity* parent, bool isRoot) {
        TemplateRef ref;
        {
            auto scope = ctx_.At("template");
            FieldCodec<TemplateRef>::Load(ref, node["template"], ctx_);
            if (!ref) ctx_.Fail("expected a template reference \"$name\", got null");
        }
        const Template& nested = ref.get();
        if (nested.isScene()) ctx_.Fail("a scene cannot be nested in a template");
        // nesting_ holds the templates now being built, outermost first. If A nests B and B nests
        // A, the list is A, B when A comes up again, and the build fails instead of recursing
        // without end.
        if (std::find(nesting_.begin(), nesting_.end(), &nested) != nesting_.end())
            ctx_.Fail("template \"" + nested.name() + "\" contains itself");
        for (auto it = node.begin(); it != node.end(); ++it) {
            static const char* kKeys[] = {"template", "name",     "id",       "active",   "tag",
                                          "layer",    "cosmetic", "position", "rotation", "scale"};
            if (std::find_if(std::begin(kKeys), std::end(kKeys),
                             [&](const char* k) { return it.key() == k; }) == std::end(kKeys)) {
                auto scope = ctx_.At(it.key());
                ctx_.Fail("unknown key \"" + it.key() + "\" of a nested template");
            }
        }
        nesting_.push_back(&nested);
        // The nested file's ids are defined in this inner context, while an "id" on the nesting
        // node goes to the outer one through ApplyCommon.
        LoadContext inner(ctx_.db(), nested.file());
        TemplateBuilder b(world_, scene_, inner, nesting_);
        Entity& e = b.BuildNode(nested.root(), parent, isRoot);
        if (!firstBuilt) firstBuilt = &e;
        inner.ResolveDeferred();
        // Taken off again once built, so the same template may be nested twice side by side; only
        // nesting within itself is refused.
        nesting_.pop_back();
        if (node.contains("name")) {
            auto scope = ctx_.At("name");
            std::string name;
            FieldCodec<std::string>::Load(name, node["name"], ctx_);
            e.SetName(std::move(name));
        }
        // If the nested root has position [0, 1, 0] and this node says [0, 0, 3], the result is
        // [0, 0, 3], not a sum. A rotation the node does not mention stays as the nested template
        // set it.
        ApplyCommon(e, node);
        return e;
    }

    World& world_;
    Scene& scene_;
    LoadContext& ctx_;
    std::vector<const Template*>& nesting_;
};

namespace {

// Builds one template tree, inactive; on failure removes what it built and rethrows.
Entity& BuildTree(World& world, const Template& t, Scene& scene, Entity* parent) {
    if (t.isScene()) throw InvalidOperationError("\"" + t.name() + "\" is a scene, not a template");
    LoadContext ctx(world.assets(), t.file());
    // The list starts with the template itself, so one that nests itself directly is caught at the
    // first level.
    std::vector<const Template*> nesting{&t};
    TemplateBuilder b(world, scene, ctx, nesting);
    try {
        Entity& root = b.BuildNode(t.root(), parent, true);
        // Runs after the whole tree is built, when all ids defined in this context are known.
        ctx.ResolveDeferred();
        return root;
    } catch (...) {
        if (b.firstBuilt) world.DestroyImmediate(*b.firstBuilt);
        throw;
    }
}

// Builds every root of a scene file, inactive; on failure removes what it built and rethrows.
std::vector<Entity*> BuildSceneRoots(World& world, const Template& t, Scene& scene) {
    const json& root = t.root();
    LoadContext ctx(world.assets(), t.file());
    std::vector<const Template*> nesting{&t};
    std::vector<Entity*> roots;
    try {
        if (!root.is_object() || !root.contains("entities") || !root["entities"].is_array())
            ctx.Fail("a scene is { \"entities\": [ ... ] }");
        auto scope = ctx.At("entities");
        const json& list = root["entities"];
        for (size_t i = 0; i < list.size(); ++i) {
            auto s = ctx.At(i);
            // Each root gets a new builder, so firstBuilt names the root now being built. The
            // context is shared, so ids span the whole scene file.
            TemplateBuilder b(world, scene, ctx, nesting);
            try {
                // A root joins the list only when complete. The inner handler removes the
                // unfinished one and the outer handler the finished ones, so none is destroyed
                // twice.
                roots.push_back(&b.BuildNode(list[i], nullptr, true));
            } catch (...) {
                if (b.firstBuilt) world.DestroyImmediate(*b.firstBuilt);
                throw;
            }
        }
        ctx.ResolveDeferred();
    } catch (...) {
        for (Entity* e : roots)
            world.DestroyImmediate(*e);
        throw;
    }
    return roots;
}

} // namespace

Ref<Entity> TemplateInstantiator::Instantiate(World& world, const Template& t, Entity* parent,
                                              const Vec3* position, const Quat* rotation) {
    // A parent decides the scene: the new tree joins the one its parent's root is in, which need
    // not be the active scene.
    Scene& scene = parent ? parent->root().scene() : world.activeScene();
    Entity& root = BuildTree(world, t, scene, parent);
    // Placed before the steps run, so creation steps see the final placement.
    if (rotation) root.transform().SetRotation(*rotation);
    // A null rotation or position keeps what the file gave the root.
    if (position) root.transform().SetPosition(*position);
    root.attached_ = true;
    // Taken before RefreshActive, because the steps it runs may destroy the entity.
    Ref<Entity> out(root);
    world.RefreshActive(root);
    return out;
}

void TemplateInstantiator::InstantiateScene(World& world, const Template& t, Scene& into) {
    std::vector<Entity*> roots = BuildSceneRoots(world, t, into);
    // Steps of one root may destroy another, so the second loop goes through Refs and skips those
    // that are gone. All roots are attached before the first refresh, so early steps do not meet
    // unattached later roots.
    std::vector<Ref<Entity>> refs(roots.begin(), roots.end());
    for (Entity* e : roots)
        e->attached_ = true;
    for (auto& r : refs)
        if (Entity* e = r.Get()) world.RefreshActive(*e);
}

void TemplateInstantiator::Validate(World& world, const Template& t) {
    // Built in a scratch scene and discarded unattached: no steps run.
    Scene scratch(world, "validation", -1);
    if (t.isScene()) {
        for (Entity* e : BuildSceneRoots(world, t, scratch))
            world.DestroyImmediate(*e);
    } else {
        world.DestroyImmediate(BuildTree(world, t, scratch, nullptr));
    }
}

Ref<Entity> Instantiate(const TemplateRef& t, Entity* parent) {
    return TemplateInstantiator::Instantiate(World::Current(), t.get(), parent);
}

Ref<Entity> Instantiate(const TemplateRef& t, const Vec3& position, const Quat& rotation,
                        Entity* parent) {
    // The addresses are of the caller's arguments and are needed only during this call. Both are
    // passed, so this overload replaces the template's position and rotation together.
    return TemplateInstantiator::Instantiate(World::Current(), t.get(), parent, &position,
                                             &rotation);
}

} // namespace engine
