#pragma once
#include <array>
#include <initializer_list>
#include <string>

// The grade of one drawn map layer: the layer shader's colour, saturation and
// how far the layer is pulled toward that colour.
struct LayerTintLayer {
    float r = 0, g = 0, b = 0, sat = 0, tint = 0;
};

// The grading record of one area kind: the main shader's tint, bias, gamma,
// brightness, burn and saturation, the bloom and light settings of the
// screen effects, the background colour, the light-map strength, the weather
// mix, the map-blood look and the grade of each of the 19 drawn map layers.
struct LayerTintData {
    static constexpr int TOTAL_LAYER_TINTS = 19;

    float tR = 1, tG = 1, tB = 1;
    float bR = 1, bG = 1, bB = 1;
    float gamma = 0, brite = 1;
    bool indoors = false;
    float bgR = 0, bgG = 0, bgB = 0;
    float burnR = 0, burnG = 0, burnB = 0;
    float sat = 1;
    float indoorf = 0;
    float pR = 0, pG = 0, pB = 0, pA = 0;
    float lightMap = 0;
    float dotsAlpha = 0, snowAlpha = 0, rainAlpha = 0, leavesAlpha = 0;
    float bloomThreshhold = 0, bloomBase = 1, bloomIntensity = 1, bloomSat = 0;
    float bloodAlpha = 0, bloodSat = 0;
    float lightFac = 1;
    float floorVal = 0, lightThresh = 0, lightRed = 0, lightBlue = 0, lightDesat = 0, darkBlur = 0;
    std::array<LayerTintLayer, TOTAL_LAYER_TINTS> layerTintLayer{};
    std::string name;

    LayerTintData() = default;
    // The arguments in the order the table is written in; `indoorf` follows `indoors`.
    LayerTintData(std::string name, float tR, float tG, float tB, float bR, float bG, float bB, float gamma,
                  float brite, float bloomThreshhold, float bloomBase, float bloomIntensity, float bloomSat,
                  float floorVal, float lightThresh, float lightBlue, float lightRed, float lightDesat,
                  float darkBlur, float bgR, float bgG, float bgB, float burnR, float burnG, float burnB,
                  bool indoors, float sat, float pR, float pG, float pB, float pA, float lightMap, float lightFac,
                  float dotsAlpha, float snowAlpha, float rainAlpha, float leavesAlpha, float bloodAlpha,
                  float bloodSat, std::initializer_list<LayerTintLayer> layers)
        : tR(tR), tG(tG), tB(tB), bR(bR), bG(bG), bB(bB), gamma(gamma), brite(brite), indoors(indoors), bgR(bgR),
          bgG(bgG), bgB(bgB), burnR(burnR), burnG(burnG), burnB(burnB), sat(sat), indoorf(indoors ? 1.f : 0.f),
          pR(pR), pG(pG), pB(pB), pA(pA), lightMap(lightMap), dotsAlpha(dotsAlpha), snowAlpha(snowAlpha),
          rainAlpha(rainAlpha), leavesAlpha(leavesAlpha), bloomThreshhold(bloomThreshhold), bloomBase(bloomBase),
          bloomIntensity(bloomIntensity), bloomSat(bloomSat), bloodAlpha(bloodAlpha), bloodSat(bloodSat),
          lightFac(lightFac), floorVal(floorVal), lightThresh(lightThresh), lightRed(lightRed),
          lightBlue(lightBlue), lightDesat(lightDesat), darkBlur(darkBlur), name(std::move(name)) {
        int i = 0;
        for (const LayerTintLayer& l : layers)
            if (i < TOTAL_LAYER_TINTS) layerTintLayer[size_t(i++)] = l;
    }
};
