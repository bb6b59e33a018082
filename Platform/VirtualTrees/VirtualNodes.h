#pragma once

// The tree grid's model: the nodes of a virtual tree, their links, states
// and data slots, and the list of nodes that are visible now (every ancestor
// expanded) with their vertical positions. Nothing here asks the tree's
// events; the tree (VirtualStringTree.h) initialises nodes when it needs them.

#include "Platform/PlatformExport.h"

#include <QFlags>

#include <cstdint>
#include <functional>
#include <vector>

enum TVirtualNodeState {
  vsInitialized = 0x1,
  vsHasChildren = 0x2,
  vsChildrenInitialized = 0x4,
  vsExpanded = 0x8,
  vsSelected = 0x10,
  vsVisible = 0x20,
  vsDeleting = 0x40,
};
Q_DECLARE_FLAGS(TVirtualNodeStates, TVirtualNodeState)
Q_DECLARE_OPERATORS_FOR_FLAGS(TVirtualNodeStates)

// What the initialisation event may set on a node.
enum TVirtualNodeInitState { ivsHasChildren = 0x1, ivsExpanded = 0x2, ivsSelected = 0x4 };
Q_DECLARE_FLAGS(TVirtualNodeInitStates, TVirtualNodeInitState)
Q_DECLARE_OPERATORS_FOR_FLAGS(TVirtualNodeInitStates)

enum class TCheckType { ctNone, ctCheckBox, ctRadioButton };
using enum TCheckType;
enum class TCheckState { csUncheckedNormal, csCheckedNormal };
using enum TCheckState;

// One node. Its data slot of the tree's NodeDataSize bytes follows it in memory.
struct TVirtualNode {
  unsigned Index = 0;       // among its siblings
  unsigned ChildCount = 0;  // children made so far
  int NodeHeight = 0;
  int VisiblePos = -1;  // in the store's visible list when that is current
  TVirtualNodeStates States = vsVisible;
  TCheckType CheckType = ctNone;
  TCheckState CheckState = csUncheckedNormal;
  TVirtualNode* Parent = nullptr;
  TVirtualNode* PrevSibling = nullptr;
  TVirtualNode* NextSibling = nullptr;
  TVirtualNode* FirstChild = nullptr;
  TVirtualNode* LastChild = nullptr;
  // The block of nodes made together that holds this one (VirtualNodes.cpp).
  struct TNodeBlock* Block = nullptr;

  void* Data() { return this + 1; }
};

class PLATFORM_API TVirtualNodeStore {
 public:
  // freeNode runs for every initialised node before it goes away.
  explicit TVirtualNodeStore(std::function<void(TVirtualNode*)> freeNode);
  ~TVirtualNodeStore();
  TVirtualNodeStore(const TVirtualNodeStore&) = delete;
  TVirtualNodeStore& operator=(const TVirtualNodeStore&) = delete;

  TVirtualNode* Root() { return FRoot; }
  int NodeDataSize() const { return FDataSize; }
  // Only while the store holds no nodes.
  void SetNodeDataSize(int size);
  int DefaultNodeHeight() const { return FDefaultHeight; }
  void SetDefaultNodeHeight(int height) { FDefaultHeight = height; }

  // Makes or removes children at the end so that the parent has count of them.
  void SetChildCount(TVirtualNode* parent, unsigned count);
  void DeleteChildren(TVirtualNode* parent);
  // Re-links the parent's children in the given order and renumbers them.
  void Relink(TVirtualNode* parent, const std::vector<TVirtualNode*>& children);

  // Next in tree order, through every node; null after the last.
  static TVirtualNode* Next(TVirtualNode* node);
  static TVirtualNode* Previous(TVirtualNode* node, TVirtualNode* root);
  static int Level(const TVirtualNode* node);

  // --- the visible nodes, rebuilt when the tree's shape changed
  void ShapeChanged() { FVisibleValid = false; }
  int VisibleCount();
  // Height of all visible nodes together.
  int TotalHeight();
  // The visible node whose rows cover y (0 = top of the first), or null.
  TVirtualNode* VisibleNodeAt(int y, int* top = nullptr);
  // The position of a visible node in the visible list, -1 when it is not visible.
  int VisibleIndex(TVirtualNode* node);
  TVirtualNode* VisibleNode(int index);
  int VisibleTop(int index);

 private:
  // Nodes made together lie together in one block, so that walks and sorts stay in the cache.
  TVirtualNode* NewNode(TVirtualNode* parent, TNodeBlock* block, unsigned slot);
  TNodeBlock* NewBlock(unsigned count);
  size_t NodeStride() const;
  void FreeNode(TVirtualNode* node);
  void RebuildVisible();

  std::function<void(TVirtualNode*)> FFreeNode;
  TVirtualNode* FRoot;
  int FDataSize = 0;
  int FDefaultHeight = 18;
  bool FVisibleValid = false;
  std::vector<TVirtualNode*> FVisible;
  std::vector<int> FTops;  // one more than FVisible: the bottom of the last
};
