/*
 * Stores tree nodes in shared memory blocks and keeps a flat list of the visible ones for lookup
 * by position or height. SetChildCount makes nodes and trims them from the end, while FreeNode
 * takes down a whole subtree and releases a block with its last node. Changes to the links mark
 * the visible list stale, and the next query rebuilds it. Code that changes a node's height or its
 * expanded or visible state directly must call ShapeChanged itself.
 */
#include "VirtualNodes.h"

#include <algorithm>
#include <cstring>
#include <new>

// A block's header: how many of its nodes still live; the last one to go frees it.
struct TNodeBlock {
  size_t Live = 0;
};

namespace {

constexpr size_t kAlign = alignof(std::max_align_t);
// Rounds up to a multiple of the alignment: with an alignment of 16, 40 becomes 48 and 48 stays.
constexpr size_t RoundUp(size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }

}  // namespace

TVirtualNodeStore::TVirtualNodeStore(std::function<void(TVirtualNode*)> freeNode)
    : FFreeNode(std::move(freeNode)), FRoot(new TVirtualNode) {
  // The root is allocated alone, with no block and no data slot. It counts as expanded so that its
  // children show, and its null Parent is how walks recognise it.
  FRoot->States |= vsExpanded | vsInitialized | vsChildrenInitialized;
}

TVirtualNodeStore::~TVirtualNodeStore() {
  DeleteChildren(FRoot);
  // Deleted directly, because FreeNode expects a block; the free callback therefore does not run
  // for the root.
  delete FRoot;
}

void TVirtualNodeStore::SetNodeDataSize(int size) {
  // Ignored once nodes exist, because their slots were allocated with the old size.
  if (FRoot->ChildCount == 0) FDataSize = std::max(0, size);
}

// Rounding the stride keeps the next node in the block aligned whatever the data size.
size_t TVirtualNodeStore::NodeStride() const { return RoundUp(sizeof(TVirtualNode) + static_cast<size_t>(FDataSize)); }

TNodeBlock* TVirtualNodeStore::NewBlock(unsigned count) {
  void* memory = ::operator new(RoundUp(sizeof(TNodeBlock)) + NodeStride() * count);
  auto* block = new (memory) TNodeBlock;
  // Counts all nodes before they are built, so the caller must fill every slot or the block is not
  // released.
  block->Live = count;
  return block;
}

TVirtualNode* TVirtualNodeStore::NewNode(TVirtualNode* parent, TNodeBlock* block, unsigned slot) {
  char* memory = reinterpret_cast<char*>(block) + RoundUp(sizeof(TNodeBlock)) + NodeStride() * slot;
  auto* node = new (memory) TVirtualNode;
  node->Block = block;
  if (FDataSize > 0) std::memset(node->Data(), 0, static_cast<size_t>(FDataSize));
  node->NodeHeight = FDefaultHeight;
  node->Parent = parent;
  return node;
}

// Children go first, so the callback sees a node without children but with its data still in
// place. The caller must already have unlinked the node from its parent.
void TVirtualNodeStore::FreeNode(TVirtualNode* node) {
  DeleteChildren(node);
  node->States |= vsDeleting;
  if (node->States & vsInitialized) FFreeNode(node);
  // Read before the destructor runs, since the node's memory may go with the block.
  TNodeBlock* block = node->Block;
  node->~TVirtualNode();
  if (--block->Live == 0) {
    block->~TNodeBlock();
    ::operator delete(block);
  }
}

void TVirtualNodeStore::SetChildCount(TVirtualNode* parent, unsigned count) {
  while (parent->ChildCount > count) {
    TVirtualNode* last = parent->LastChild;
    // The node is unlinked before it is freed, so the callback meets a consistent sibling list.
    parent->LastChild = last->PrevSibling;
    if (parent->LastChild)
      parent->LastChild->NextSibling = nullptr;
    else
      parent->FirstChild = nullptr;
    --parent->ChildCount;
    FreeNode(last);
  }
  // Growing from 3 to 10 children makes one block of 7 nodes: slots 0 to 6 get the indexes 3 to 9.
  TNodeBlock* block = parent->ChildCount < count ? NewBlock(count - parent->ChildCount) : nullptr;
  for (unsigned slot = 0; parent->ChildCount < count; ++slot) {
    TVirtualNode* node = NewNode(parent, block, slot);
    node->Index = parent->ChildCount++;
    node->PrevSibling = parent->LastChild;
    if (parent->LastChild)
      parent->LastChild->NextSibling = node;
    else
      parent->FirstChild = node;
    parent->LastChild = node;
  }
  // A count of 0 leaves vsHasChildren as it was, yet the children still count as initialised.
  if (count > 0) parent->States |= vsHasChildren;
  parent->States |= vsChildrenInitialized;
  ShapeChanged();
}

void TVirtualNodeStore::DeleteChildren(TVirtualNode* parent) {
  TVirtualNode* node = parent->FirstChild;
  // The parent is emptied before the first node is freed, so a callback cannot reach half-deleted
  // siblings through it.
  parent->FirstChild = parent->LastChild = nullptr;
  parent->ChildCount = 0;
  while (node) {
    // Must be read before FreeNode destroys the node.
    TVirtualNode* next = node->NextSibling;
    FreeNode(node);
    node = next;
  }
  ShapeChanged();
}

// The list must hold each of the parent's children once: neither ChildCount nor the nodes' Parent
// is adjusted here.
void TVirtualNodeStore::Relink(TVirtualNode* parent, const std::vector<TVirtualNode*>& children) {
  TVirtualNode* previous = nullptr;
  unsigned index = 0;
  for (TVirtualNode* node : children) {
    node->Index = index++;
    node->PrevSibling = previous;
    if (previous) previous->NextSibling = node;
    previous = node;
  }
  parent->FirstChild = children.empty() ? nullptr : children.front();
  parent->LastChild = previous;
  // The new last node may still point to its follower in the old order, which would send walks
  // astray.
  if (previous) previous->NextSibling = nullptr;
  ShapeChanged();
}

TVirtualNode* TVirtualNodeStore::Next(TVirtualNode* node) {
  if (node->FirstChild) return node->FirstChild;
  while (node) {
    if (node->NextSibling) return node->NextSibling;
    node = node->Parent;
    if (node && !node->Parent) return nullptr;  // back at the root
  }
  return nullptr;
}

TVirtualNode* TVirtualNodeStore::Previous(TVirtualNode* node, TVirtualNode* root) {
  if (node->PrevSibling) {
    // The node before this one in tree order is the deepest last descendant of the previous
    // sibling, or the parent if there is no such sibling.
    node = node->PrevSibling;
    while (node->LastChild) node = node->LastChild;
    return node;
  }
  return node->Parent == root ? nullptr : node->Parent;
}

int TVirtualNodeStore::Level(const TVirtualNode* node) {
  // Starting at -1 gives the root -1 and its direct children 0.
  int level = -1;
  for (; node->Parent; node = node->Parent) ++level;
  return level;
}

void TVirtualNodeStore::RebuildVisible() {
  FVisible.clear();
  FTops.clear();
  int top = 0;
  TVirtualNode* node = FRoot->FirstChild;
  while (node) {
    // A node without vsVisible is left out together with its subtree, even when it is expanded.
    if (node->States & vsVisible) {
      node->VisiblePos = static_cast<int>(FVisible.size());
      FVisible.push_back(node);
      FTops.push_back(top);
      top += node->NodeHeight;
    }
    // Into the children only when they show; else on to the next sibling up the line.
    if (node->FirstChild && (node->States & vsExpanded) && (node->States & vsVisible)) {
      node = node->FirstChild;
      continue;
    }
    // Climbs until an ancestor has a next sibling; reaching the root ends the walk.
    while (node && !node->NextSibling) {
      node = node->Parent;
      if (node == FRoot) node = nullptr;
    }
    if (node) node = node->NextSibling;
  }
  // The extra entry is the total height: heights 18, 18 and 20 give 0, 18, 36 and 56. It also
  // keeps back() valid for an empty tree.
  FTops.push_back(top);
  FVisibleValid = true;
}

int TVirtualNodeStore::VisibleCount() {
  if (!FVisibleValid) RebuildVisible();
  return static_cast<int>(FVisible.size());
}

int TVirtualNodeStore::TotalHeight() {
  if (!FVisibleValid) RebuildVisible();
  return FTops.back();
}

TVirtualNode* TVirtualNodeStore::VisibleNodeAt(int y, int* top) {
  if (!FVisibleValid) RebuildVisible();
  if (y < 0 || y >= FTops.back()) return nullptr;
  // Finds the first top beyond y, so the node before it covers y. With tops 0, 18, 36 and 56, y =
  // 18 finds 36 and yields node 1.
  const auto it = std::upper_bound(FTops.begin(), FTops.end(), y);
  const auto index = static_cast<size_t>(it - FTops.begin()) - 1;
  if (top) *top = FTops[index];
  return FVisible[index];
}

int TVirtualNodeStore::VisibleIndex(TVirtualNode* node) {
  if (!FVisibleValid) RebuildVisible();
  if (!node) return -1;
  // A node keeps the position of the last rebuild; it holds only while the list still has it there.
  const int pos = node->VisiblePos;
  return pos >= 0 && pos < static_cast<int>(FVisible.size()) && FVisible[static_cast<size_t>(pos)] == node ? pos : -1;
}

TVirtualNode* TVirtualNodeStore::VisibleNode(int index) {
  if (!FVisibleValid) RebuildVisible();
  return index >= 0 && index < static_cast<int>(FVisible.size()) ? FVisible[static_cast<size_t>(index)] : nullptr;
}

int TVirtualNodeStore::VisibleTop(int index) {
  if (!FVisibleValid) RebuildVisible();
  // An index past the end gives the bottom of the last node, a negative one gives 0.
  return FTops[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(FVisible.size())))];
}
