/*
 * Runs the whole generation, from the valley's shape to the files on disk. GenerateValley computes
 * heights and weights once and derives everything else from them: the encoded grid, the landscape,
 * the props, the meshes and the optional preview. The fault options spoil chosen outputs on
 * purpose, each at the step that makes the output concerned. Landscape faults must be applied
 * before the landscape data and the level are written, because both are made from the same
 * FLandscape. Errors travel upwards as exceptions.
 */
#include "ValleyBuild.h"

#include "AssetManifest.h"
#include "DepositProps.h"
#include "GridFiles.h"
#include "LandscapeData.h"
#include "LevelFile.h"
#include "PreviewImage.h"
#include "PrettyJson.h"
#include "TerrainWeights.h"
#include "ValleyShape.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace
{
namespace fs = std::filesystem;

constexpr int ProbeColumn = 33;
constexpr int ProbeRow = 35;

FJson ReadJson(const fs::path& Path)
{
    std::ifstream In(Path);
    if (!In)
    {
        throw std::runtime_error("cannot read " + Path.string());
    }
    // Malformed JSON makes parse throw, so it ends the run just as an unreadable file does.
    return FJson::parse(In);
}

void WriteText(const fs::path& Path, const std::string& Text)
{
    GridFiles::WriteBytes(Path, std::vector<std::uint8_t>(Text.begin(), Text.end()));
}

// Moves the landscape so that the probe vertex lies exactly Offset below the
// grid's height there. The landscape's steps are 0.78125 cm, so an exact
// offset needs the whole landscape raised or lowered by less than one step;
// every other vertex still agrees with the grid within about a centimetre.
void OffsetProbe(FLandscape& Landscape, const std::vector<std::uint16_t>& Grid, double Offset)
{
    // The grid is stored row by row, so with 1009 vertices a side the probe is entry 33 + 35 *
    // 1009 = 35348.
    const double GridHeight = GridFiles::DecodeHeight(Grid[ProbeColumn + ProbeRow * static_cast<std::size_t>(FValleyShape::Vertices)]);
    const double Target = GridHeight - Offset;
    const std::uint16_t Value = LandscapeEncoding::Encode(Target, 0.0);
    // The encoded value can only hit a whole step, and LocationZ takes up the remainder. If the
    // target is 10 and the chosen step decodes to 10.15625, LocationZ becomes -0.15625 and the
    // probe lands on 10.
    Landscape.LocationZ = Target - LandscapeEncoding::Decode(Value, 0.0);
    Landscape.SetVertex(ProbeColumn, ProbeRow, Value);
    const double Landed = LandscapeEncoding::Decode(Value, Landscape.LocationZ);
    // An exact comparison on purpose: a probe that is merely close would not give the offset asked
    // for.
    if (Landed != Target || std::fabs((GridHeight - Landed) - Offset) > 1e-9)
    {
        throw std::runtime_error("the probe offset cannot be made exact");
    }
}

void ApplyLandscapeFaults(const FValleyOptions& Options, FLandscape& Landscape, const std::vector<std::uint16_t>& Grid)
{
    if (Options.Has(EValleyFault::ProbeOff4))
    {
        OffsetProbe(Landscape, Grid, 4.0);
    }
    // If both probe faults are set this one wins, since it overwrites the same vertex and
    // LocationZ.
    if (Options.Has(EValleyFault::ProbeOff401))
    {
        OffsetProbe(Landscape, Grid, 4.01);
    }
    if (Options.Has(EValleyFault::AnchorMoved))
    {
        // Only the position moves; SectionBaseX keeps its value, so the two no longer agree.
        Landscape.Components[2 * LandscapeEncoding::ComponentsPerSide + 3].X += 1.01;
    }
    if (Options.Has(EValleyFault::ExtraComponent))
    {
        // A copy shifted by one component along X, with section base and position moved together.
        // It goes at the end because data offsets follow the list position, and an insertion
        // further up would shift those of later components.
        FLandscapeComponent Extra = Landscape.Components[2 * LandscapeEncoding::ComponentsPerSide + 7];
        Extra.Name = "LandscapeComponent_8_2";
        Extra.SectionBaseX += LandscapeEncoding::ComponentQuads;
        Extra.X += LandscapeEncoding::ComponentQuads * LandscapeEncoding::QuadSize;
        Landscape.Components.push_back(Extra);
    }
}

void WriteGridFiles(const FValleyOptions& Options, const std::vector<std::uint16_t>& Grid,
                    const std::vector<std::uint8_t>& Weights)
{
    if (!Options.Has(EValleyFault::GridMissing))
    {
        // The size change handed to the writer: one less, one more or none. GridShort wins over
        // GridLong, and GridMissing overrules both because nothing is then written.
        const int Change = Options.Has(EValleyFault::GridShort) ? -1 : (Options.Has(EValleyFault::GridLong) ? 1 : 0);
        GridFiles::WriteHeightFile(Options.ProjectDir / GridFiles::HeightPath, Grid, Change);
    }
    if (!Options.Has(EValleyFault::WeightsMissing))
    {
        GridFiles::WriteWeightFile(Options.ProjectDir / GridFiles::WeightPath, Weights,
                                   Options.Has(EValleyFault::WeightsShort) ? -1 : 0);
    }
}

std::vector<FMeshAsset> MakeMeshes(const FValleyOptions& Options, const FValleyShape& Shape)
{
    // The order matters: the stream must stay second, since the extra case variant below copies
    // its material and geometry from Meshes[1].
    std::vector<FMeshAsset> Meshes = {
        {"/Engine/BasicShapes/Cube.Cube", "/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial", ValleyMeshes::Cube()},
        {LevelAssets::StreamMesh, "/Game/Terrain/StreamR2/M_NativeReachWater.M_NativeReachWater", ValleyMeshes::Stream(Shape)},
        {DepositMeshes::Boulder, "/Game/Terrain/Materials/M_DepositStone.M_DepositStone", ValleyMeshes::Boulder()},
        {DepositMeshes::Stones, "/Game/Terrain/Materials/M_DepositStone.M_DepositStone", ValleyMeshes::Stones()},
        {DepositMeshes::Driftwood, "/Game/Terrain/Materials/M_DepositDriftwood.M_DepositDriftwood", ValleyMeshes::Driftwood()},
    };
    if (Options.Has(EValleyFault::SecondStreamCase))
    {
        Meshes.push_back({"/Game/Terrain/StreamR2/SM_FOCALSTREAM.SM_FOCALSTREAM", Meshes[1].Material, Meshes[1].Geometry});
    }
    return Meshes;
}

std::vector<std::string> StreamActors(const FValleyOptions& Options)
{
    std::vector<std::string> Streams = {LevelAssets::StreamMesh};
    if (Options.Has(EValleyFault::SecondStream))
    {
        // The same mesh placed twice, so no further asset is needed for it.
        Streams.push_back(LevelAssets::StreamMesh);
    }
    if (Options.Has(EValleyFault::SecondStreamCase))
    {
        // Must match the path that MakeMeshes adds under the same fault, or the actor would name a
        // mesh without an entry there.
        Streams.push_back("/Game/Terrain/StreamR2/SM_FOCALSTREAM.SM_FOCALSTREAM");
    }
    return Streams;
}
}

void GenerateValley(const FValleyOptions& Options)
{
    const FValleyShape Shape;
    const std::vector<double> Heights = Shape.AllHeights();
    const std::vector<std::uint8_t> Weights = ComputeTerrainWeights(Shape, Heights);
    const std::vector<std::uint16_t> Grid = GridFiles::EncodeHeights(Heights);

    FLandscape Landscape = BuildLandscape(Heights, Weights);
    ApplyLandscapeFaults(Options, Landscape, Grid);
    // Props are placed from the grid rather than the landscape, so landscape faults do not move
    // them.
    const std::vector<FDepositProp> Props = PlaceDepositProps(Shape, Grid, Weights);

    WriteGridFiles(Options, Grid, Weights);
    GridFiles::WriteBytes(Options.ProjectDir / ValleyOutputs::LandscapeData, Landscape.FileBytes());

    FLevelContent Level;
    // Level only points at Landscape and Props; both must stay alive and unchanged until
    // BuildLevelJson has run.
    Level.Landscape = &Landscape;
    Level.LandscapeDataFile = fs::path(ValleyOutputs::LandscapeData).filename().string();
    Level.StreamMeshes = StreamActors(Options);
    Level.Props = &Props;
    // at() throws if "actors" is absent, which stops the run before the level is written.
    Level.Pieces = ReadJson(Options.ContentDir / "ValleyPieces.json").at("actors");
    WriteText(Options.ProjectDir / ValleyOutputs::Level, PrettyJson(BuildLevelJson(Level)));

    const FJson Materials = ReadJson(Options.ContentDir / "ValleyMaterials.json").at("materials");
    WriteText(Options.ProjectDir / ValleyOutputs::Manifest,
              PrettyJson(BuildAssetManifest(Materials, MakeMeshes(Options, Shape), Options.WithoutAssets)));

    if (Options.Preview)
    {
        // Drawn from the original heights and weights, so no fault shows in the picture.
        WritePreviewImage(*Options.Preview, Shape, Heights, Weights);
    }
}
