/*
 * Turns the finished valley into one JSON tree, ready to be printed as the level file.
 * BuildLevelJson collects the actors in a fixed order: landscape, stream meshes, deposit props,
 * then the ready-made pieces, which are copied in unchanged. The helpers above it each build a
 * single actor or value and keep no state. Heights and weights are not in the tree; it holds only
 * byte offsets and the name of the data file.
 */
#include "LevelFile.h"

namespace
{
FJson Vec(double X, double Y, double Z)
{
    return FJson::array({X, Y, Z});
}

FJson LandscapeActor(const FLandscape& Landscape)
{
    using namespace LandscapeEncoding;
    FJson Components = FJson::array();
    for (std::size_t K = 0; K < Landscape.Components.size(); ++K)
    {
        const FLandscapeComponent& Component = Landscape.Components[K];
        // Both offsets depend on the position K alone, so reordering the components changes which
        // data each one points at. The collision name reuses the suffix after
        // "LandscapeComponent_": "LandscapeComponent_8_2" gives
        // "LandscapeHeightfieldCollisionComponent_8_2". A name shorter than that prefix makes
        // substr throw.
        Components.push_back({
            {"name", Component.Name},
            {"SectionBase", FJson::array({Component.SectionBaseX, Component.SectionBaseY})},
            {"location", Vec(Component.X, Component.Y, Landscape.LocationZ)},
            {"heightsOffset", FLandscape::HeightsOffset(K)},
            {"weightsOffset", FLandscape::WeightsOffset(K)},
            {"collisionComponent",
             {{"name", "LandscapeHeightfieldCollisionComponent_" + Component.Name.substr(std::string("LandscapeComponent_").size())},
              {"CollisionEnabled", Component.CollisionEnabled},
              {"CollisionProfileName", "BlockAll"}}},
        });
    }
    return {
        {"class", "ALandscape"},
        {"name", "ValleyLandscape"},
        {"location", Vec(Origin, Origin, Landscape.LocationZ)},
        {"rotation", Vec(0, 0, 0)},
        {"scale", Vec(QuadSize, QuadSize, ScaleZ)},
        {"ComponentSizeQuads", ComponentQuads},
        {"SubsectionSizeQuads", ComponentQuads / 2},
        {"NumSubsections", 2},
        {"LandscapeMaterial", LevelAssets::LandscapeMaterial},
        {"layers", FJson::array({"Grass", "Rock", "Silt"})},
        {"components", Components},
    };
}

FJson StaticMeshActor(const std::string& Name, const std::string& Mesh, const FJson& Location, const FJson& Rotation,
                      double Scale, bool bCastShadow)
{
    return {
        {"class", "AStaticMeshActor"},
        {"name", Name},
        {"location", Location},
        {"rotation", Rotation},
        {"scale", Vec(Scale, Scale, Scale)},
        {"staticMeshComponent",
         {{"StaticMesh", Mesh}, {"Mobility", "Static"}, {"CollisionEnabled", "NoCollision"}, {"CastShadow", bCastShadow}}},
    };
}

// Takes the object name after the last dot, drops its "SM_" and adds the number: a path ending in
// ".SM_Boulder" with index 1 gives "Boulder_1". The three characters are dropped without a check,
// so the mesh name must start with "SM_".
std::string PropName(const std::string& Mesh, int Index)
{
    const std::size_t Dot = Mesh.rfind('.');
    return Mesh.substr(Dot + 1 + std::string("SM_").size()) + "_" + std::to_string(Index);
}
}

// Content.Landscape and Content.Props default to null and are dereferenced here, so the caller
// must set both.
FJson BuildLevelJson(const FLevelContent& Content)
{
    FJson Actors = FJson::array();
    Actors.push_back(LandscapeActor(*Content.Landscape));
    for (std::size_t K = 0; K < Content.StreamMeshes.size(); ++K)
    {
        // The first stream has no number and the next is "FocalStream_2", so the names stay
        // distinct even when two entries use the same mesh.
        const std::string Name = K == 0 ? "FocalStream" : "FocalStream_" + std::to_string(K + 1);
        Actors.push_back(StaticMeshActor(Name, Content.StreamMeshes[K], Vec(0, 0, 0), Vec(0, 0, 0), 1.0, false));
    }
    // One counter runs through all props, whatever their mesh, which keeps the names unique.
    int Index = 0;
    for (const FDepositProp& Prop : *Content.Props)
    {
        Actors.push_back(StaticMeshActor(PropName(Prop.Mesh, ++Index), Prop.Mesh,
                                         Vec(Prop.Location[0], Prop.Location[1], Prop.Location[2]),
                                         Vec(Prop.Rotation[0], Prop.Rotation[1], Prop.Rotation[2]), Prop.Scale, true));
    }
    for (const FJson& Piece : Content.Pieces)
    {
        Actors.push_back(Piece);
    }
    return {
        {"format", "BrindlefenLevel"},
        {"version", 1},
        {"name", "DemoValley"},
        {"description", "The demo river valley: landscape, focal stream, deposit props, sun, sky light and exposure. "
                        "See Content/README.md in the source tree for every field."},
        {"landscapeData", Content.LandscapeDataFile},
        {"actors", Actors},
    };
}
