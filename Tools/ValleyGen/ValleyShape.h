#pragma once

#include <vector>

// The demo valley's ground as a height function over the 1009 x 1009 grid
// vertices (column I along world X, row J along world Y, heights in cm).
// The river runs from row 1008 (upstream) to row 0 along the module's
// centreline table; everything else is laid out across the river row by row.
struct FValleyRow
{
    double Centre = 0.0;       // centre column of the river bed
    double Axis = 0.0;         // centre column of the valley floor
    double Bed = 0.0;          // river bed at the centre, cm
    double BottomRise = 0.0;   // how much the bed rises towards the bank foot, cm
    double BottomHalfWidth = 0.0;
    double WestBank = 0.0;     // columns from the centre to the bank top
    double EastBank = 0.0;
    double Floodplain = 0.0;   // ground at the bank top, cm
    double GorgeWall = 0.0;    // extra height of the rock walls at the dam site, cm
    double Relief = 0.0;       // amplitude of the floodplain's small bumps, cm
    double Rise = 0.0;         // how fast the floodplain rises away from the river, cm per column
    double WestEdge = 0.0;     // columns from the valley axis to the foot of the terrace riser
    double EastEdge = 0.0;
    double WestRiser = 0.0;    // height of the terrace step, cm
    double EastRiser = 0.0;
    double WestTerrace = 0.0;  // width of the upper terrace, columns
    double EastTerrace = 0.0;
};

class FValleyShape
{
public:
    static constexpr int Vertices = 1009;

    FValleyShape();

    const FValleyRow& Row(int J) const { return Rows[static_cast<std::size_t>(J)]; }

    // Ground height of vertex (I, J) in cm.
    double HeightAt(int I, int J) const;

    // Every vertex, index I + J * 1009.
    std::vector<double> AllHeights() const;

    // Straight river profile on the rows of the native-bed ramp, cm.
    static double RampHeight(double Row);

private:
    void LayOutCentre();
    void LayOutBed();
    void LayOutChannel();
    void LayOutFloor();
    static double ChannelHeight(const FValleyRow& R, double Distance, double Bank);
    static double FloodplainHeight(int I, int J, const FValleyRow& R, double Distance, double Bank);
    double TerraceHeight(int I, int J, const FValleyRow& R) const;
    double HillHeight(int I, int J, double Beyond) const;

    std::vector<FValleyRow> Rows;
};
