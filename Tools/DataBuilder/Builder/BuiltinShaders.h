#pragma once
#include <string>

// The source texts of the built-in shaders the data builder writes into the built-in resources file: the
// vertex-lit and diffuse shaders (also behind the default material), their transparent forms and the six-sided
// skybox. Empty for every other built-in shader entry, which then loads as the default shader.
std::string FindBuiltinShaderText(const std::string& resourceName);
// The built-in shader resource the built-in material of that name uses; empty when it has none.
std::string FindBuiltinMaterialShader(const std::string& materialName);
