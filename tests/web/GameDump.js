// Reading the game's screens out of the runner's JSON dump, as the native scenario tests do.
'use strict';

function allNodes(node, out = []) {
  out.push(node);
  for (const child of node.children || []) allNodes(child, out);
  return out;
}
const findByClass = (dump, name) => allNodes(dump.scene).filter((n) => n.class === name);
const findByPicture = (dump, picture) => allNodes(dump.scene).find((n) => n.picture === picture) || null;
const centreOf = (node) => ({
  x: node.bounds[0] + node.bounds[2] / 2,
  y: node.bounds[1] + node.bounds[3] / 2,
});
const screenClass = (dump) => ((dump.scene.children || [])[0] || {}).class || '';

// The star board: cell (row from the bottom, column) to picture. Cells of 48, 82 pixels above the bottom.
const STAR_CELL = 48;
const STAR_BOARD_BOTTOM = 82;
function starBoard(dump) {
  const board = new Map();
  for (const star of findByClass(dump, 'GameStarSprite')) {
    const column = Math.round((star.x - STAR_CELL / 2) / STAR_CELL);
    const row = Math.round((star.y - STAR_CELL / 2 - STAR_BOARD_BOTTOM) / STAR_CELL);
    board.set(row + ',' + column, star.picture);
  }
  return board;
}
const starCentre = (row, column) => ({
  x: STAR_CELL / 2 + column * STAR_CELL,
  y: STAR_CELL / 2 + row * STAR_CELL + STAR_BOARD_BOTTOM,
});
// The largest group of touching stars of one colour, as a list of [row, column].
function largestGroup(board) {
  const seen = new Set();
  let best = [];
  for (const [cell, picture] of board) {
    if (seen.has(cell)) continue;
    const group = [];
    const todo = [cell];
    seen.add(cell);
    while (todo.length) {
      const here = todo.pop();
      const [row, column] = here.split(',').map(Number);
      group.push([row, column]);
      for (const [dr, dc] of [
        [1, 0],
        [-1, 0],
        [0, 1],
        [0, -1],
      ]) {
        const next = row + dr + ',' + (column + dc);
        if (!seen.has(next) && board.get(next) === picture) {
          seen.add(next);
          todo.push(next);
        }
      }
    }
    if (group.length > best.length) best = group;
  }
  return best;
}

// The 2048 board of the default 480x800 screen: [row][column], row 0 at the top, 0 for empty.
function board2048(dump) {
  const margin = 16,
    bottom = 96,
    boardWidth = 480 - 2 * margin;
  const gap = boardWidth / 46,
    tile = (boardWidth - 5 * gap) / 4;
  const centre = (row, column) => ({
    x: (column + 1) * gap + margin + column * tile + tile / 2,
    y: (4 - row) * gap + bottom + (3 - row) * tile + tile / 2,
  });
  const board = [0, 1, 2, 3].map(() => [0, 0, 0, 0]);
  const screen = findByClass(dump, 'G3GameLayer')[0];
  if (!screen) throw new Error('no 2048 screen');
  for (const sprite of allNodes(screen).filter((n) => n.class === 'G3TileSprite')) {
    const at = centreOf(sprite);
    let best = null;
    for (let row = 0; row < 4; ++row) {
      for (let column = 0; column < 4; ++column) {
        const c = centre(row, column);
        const distance = Math.hypot(c.x - at.x, c.y - at.y);
        if (!best || distance < best.distance) best = { row, column, distance };
      }
    }
    const label = allNodes(sprite).find((n) => n.class === 'Label');
    board[best.row][best.column] = Number(label ? label.text : 0);
  }
  return { board, middle: centre(1.5, 1.5) };
}

// 2048's rule for one row moved towards its start: tiles slide, equal neighbours merge once.
function slideRow(row) {
  const tiles = row.filter((v) => v !== 0);
  const out = [];
  for (let i = 0; i < tiles.length; ++i) {
    if (i + 1 < tiles.length && tiles[i] === tiles[i + 1]) {
      out.push(tiles[i] * 2);
      ++i;
    } else {
      out.push(tiles[i]);
    }
  }
  while (out.length < 4) out.push(0);
  return out;
}
const transpose = (b) => b[0].map((_, c) => b.map((row) => row[c]));
function slideBoard(board, direction) {
  switch (direction) {
    case 'left':
      return board.map(slideRow);
    case 'right':
      return board.map((row) => slideRow(row.slice().reverse()).reverse());
    case 'up':
      return transpose(transpose(board).map(slideRow));
    default:
      return transpose(transpose(board).map((row) => slideRow(row.slice().reverse()).reverse()));
  }
}

module.exports = {
  allNodes,
  findByClass,
  findByPicture,
  centreOf,
  screenClass,
  starBoard,
  starCentre,
  largestGroup,
  board2048,
  slideBoard,
};
