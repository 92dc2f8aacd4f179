// The host, answering as the desktop's in-process host does: the unlock unless ?host=silent, the
// wall's points when ?points=N names them.
(function () {
  'use strict';

  // The answers' codes, from host/HostCode.h.
  const CAN_SHOW_OTHER_GAME_CODE = GlimmoCodes.HOST.CAN_SHOW_OTHER_GAME;
  const WALL_POINTS_CODE = GlimmoCodes.HOST.WALL_POINTS;

  // Sets window.glimmoHost (unless the page's opener set one) and window.glimmoHostAnswer, by the page's
  // options (params).
  function install(params) {
    const hostMode = params.get('host') === 'silent' ? 'silent' : 'unlocked';
    const hostPoints = /^-?\d+$/.test(params.get('points') || '') ? parseInt(params.get('points'), 10) : null;
    window.glimmoHostAnswer = function (code, text) {
      Module.ccall('glimmoHostAnswer', null, ['number', 'string'], [code, String(text)]);
    };
    window.glimmoHost = window.glimmoHost || {
      requests: [],
      request: function (request) {
        this.requests.push(request);
        if (request.type === 'can_show_other_game' && hostMode === 'unlocked') {
          window.glimmoHostAnswer(CAN_SHOW_OTHER_GAME_CODE, '');
        } else if (request.type === 'get_wall_points' && hostPoints !== null) {
          window.glimmoHostAnswer(WALL_POINTS_CODE, String(hostPoints));
        }
      },
    };
  }

  window.GlimmoPage = window.GlimmoPage || {};
  window.GlimmoPage.host = { install: install };
})();
