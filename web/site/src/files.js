// The files of the runs: kept in memory for the next run and in the
// browser's IndexedDB between visits. A run's changes arrive one by one as
// it makes them (web/site/worker.js: write, size, put, remove, rename) and
// are kept in memory at once; save() puts what changed since the last
// save into IndexedDB.
const DB = 'tarvel-playground';
const STORE = 'files';

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

// A file's bytes with room to grow, so that a file written a line at a
// time is not copied whole for each line.
class Bytes {
  constructor(bytes) {
    this.data = bytes;
    this.length = bytes.length;
  }
  view() { return this.data.subarray(0, this.length); }
  resize(length) {
    if (length > this.data.length) {
      const data = new Uint8Array(Math.max(length, this.data.length * 2, 1024));
      data.set(this.view());
      this.data = data;
    } else if (length < this.length) {
      this.data.fill(0, length, this.length);  // bytes a later growth shows as zeros
    }
    this.length = length;
  }
  write(at, bytes) {
    if (at + bytes.length > this.length) this.resize(at + bytes.length);
    this.data.set(bytes, at);
  }
}

export class FileStore {
  constructor() {
    this.files = new Map();    // name -> Bytes
    this.changed = new Set();  // names to save (or delete) in IndexedDB
    this.db = null;
  }

  async open() {
    if (this.db || !window.indexedDB) return this.db;
    const opening = indexedDB.open(DB, 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(STORE);
    try {
      this.db = await request(opening);
    } catch (e) {
      this.db = null;  // a private window may refuse: files then last the visit
    }
    return this.db;
  }

  async load() {
    const db = await this.open();
    if (!db) return;
    const store = db.transaction(STORE, 'readonly').objectStore(STORE);
    const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
    this.files = new Map(keys.map((k, i) => [k, new Bytes(values[i])]));
  }

  // [name, bytes] of each file.
  *all() {
    for (const [name, file] of this.files) yield [name, file.view()];
  }

  // Saves each file changed since the last save (a copy of its bytes as
  // they are now) and deletes the removed ones.
  async save() {
    const changed = [...this.changed];
    this.changed.clear();
    if (changed.length === 0) return;
    const db = await this.open();
    if (!db) return;
    const t = db.transaction(STORE, 'readwrite');
    const store = t.objectStore(STORE);
    for (const name of changed) {
      const file = this.files.get(name);
      if (file) store.put(file.view().slice(), name);
      else store.delete(name);
    }
    await new Promise((resolve, reject) => {
      t.oncomplete = resolve;
      t.onerror = () => reject(t.error);
      t.onabort = () => reject(t.error);
    });
  }

  put(name, bytes) {
    this.files.set(name, new Bytes(bytes));
    this.changed.add(name);
  }

  remove(name) {
    this.files.delete(name);
    this.changed.add(name);
  }

  // One change a run made (see web/site/worker.js).
  apply(change) {
    switch (change.op) {
      case 'write': {
        let file = this.files.get(change.name);
        if (!file) this.files.set(change.name, file = new Bytes(new Uint8Array(0)));
        file.write(change.at, change.bytes);
        break;
      }
      case 'size': {
        const file = this.files.get(change.name);
        if (file) file.resize(change.size);
        else this.files.set(change.name, new Bytes(new Uint8Array(change.size)));
        break;
      }
      case 'put':
        this.files.set(change.name, new Bytes(change.bytes));
        break;
      case 'remove':
        this.files.delete(change.name);
        break;
      case 'rename': {
        const file = this.files.get(change.from);
        this.files.delete(change.from);
        if (file) this.files.set(change.to, file);
        this.changed.add(change.from);
        this.changed.add(change.to);
        return;
      }
      default:
        return;
    }
    this.changed.add(change.name);
  }
}
