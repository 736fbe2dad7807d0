#pragma once

// Meta flag the 3- and 4-component math values put on their own type-tree node: the node lists its
// children compactly. It is recorded in type trees only and changes no stored byte.
constexpr int kTransferUsingFlowMappingStyle = 0x2000;
