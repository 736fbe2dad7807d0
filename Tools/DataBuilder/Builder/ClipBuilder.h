#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

// Animation clips of the content: a clip whose fields set "m_Compressed" stores its "m_RotationCurves" compressed.
// The curves are compressed by the engine's own code into "m_CompressedRotationCurves", and the plain list is
// stored empty, as the engine writes such clips. Keys are { "time", "value", "inSlope", "outSlope" } with
// quaternions as [x, y, z, w]; slopes default to 0. False with a message for a malformed curve.
bool CompressClipRotationCurves(nlohmann::json& fields, std::string& error);
