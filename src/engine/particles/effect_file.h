// The effect file format, as an XML document (root "xparticles"):
//   <xsettings> <system uid lifetime backwardrender/> <texture image pattern drawfx/>
//     <particle lifemin lifemax middle/> <color start mid end rnd/> <anim frameend/>
//     <emission rate direction relative spread><threads count indexed/></emission>
//     <scale rnd><start x y/><mid x y/><end x y/></scale> <spin min max/>
//     <forces><velocity min max/><gravity ../><accel ../><tangaccel ../></forces>
//     <cliprect left top right bottom/> <emitters source><point x y/>...</emitters> </xsettings>
//   <emitters>...</emitters>                      the emitters owners read at launch
//   <particle-group><particles source="other.xml"/>...</particle-group>   (manager only)
// Element names are lower case; attribute names any case. Times in the owner's units, angles in
// degrees (stored as radians), colours "$AARRGGBB" or decimal.
#pragma once
#include <filesystem>
#include <string_view>

#include "platform/xml.h"

namespace orvane {

struct TXParticleSettings;

// Reads an "xsettings" element (any case) into `Out`, Uid the given name or, when empty, the "uid"
// attribute. False, `Out` untouched, for any other element.
bool ReadParticleSettings(const platform::TXMLNode& Node, std::string_view Uid, TXParticleSettings& Out);

// Where an "emitters" source file name is looked up (the program's folder). Empty, the start value:
// sources are not read from disk.
void SetEmitterSourceFolder(const std::filesystem::path& Folder);

}  // namespace orvane
