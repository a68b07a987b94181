// Functions of the page that replace emscripten's own (linked with --js-library).
mergeInto(LibraryManager.library, {
  // The canvas's pixels per CSS pixel. A phone's full ratio (3 and more) gives a backing
  // store of 3 million pixels and more to fill each frame for little that the eye sees;
  // two device pixels per CSS pixel keep text and edges sharp, and no more than 2.5
  // million pixels in all keep a large tablet's frame in the budget too.
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var area = Math.max(1, innerWidth * innerHeight);
    return Math.max(1, Math.min(ratio, 2, Math.sqrt(2.5e6 / area)));
  },
});
